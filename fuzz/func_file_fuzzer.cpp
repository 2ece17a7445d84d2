// The function-definition file reader on arbitrary file contents.
#include <cstring>

#include "func_file.h"
#include "fuzz_input.h"
#include "label_id.h"
#include "param_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  file.Put(std::string_view(reinterpret_cast<const char*>(data), size));
  ResetVnFileState();
  Require(LoadFuncFile(file.path().c_str()) == 0, "a readable file is read to its end");
  Require(g_tapelist.nCount == static_cast<int>(g_tapelist.pTapes.size()), "tape count");
  for (const TapeEntry& tape : g_tapelist.pTapes) {
    Require(strnlen(tape.szName, kTapeTextSize) < kTapeTextSize, "tape name terminated");
    Require(strnlen(tape.szId, kTapeTextSize) == kLabelIdLength, "tape identifier length");
    Require(strncmp(tape.szId, "VnL", 3) == 0, "tape identifier prefix");
  }
  for (int row = 0; row < kParamCount; ++row) {
    // No promise about nMin and nMax: a range is ordered before it is cut to 16 bits, so
    // {"99933~80191"} leaves nMin above nMax, and the model then accepts no number at all.
    const ParamItem& item = g_rcInfo.pParams[row];
    for (int i = 0; i < kMaxItems; ++i)
      Require(item.nEnable[i] == 0 || item.nEnable[i] == 1 || row == kRowLanguage,
              "enable flags");
  }
  return 0;
}
