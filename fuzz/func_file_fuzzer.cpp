// The function-definition file reader on arbitrary file contents.
#include <string>
#include <string_view>
#include <vector>

#include "func_file.h"
#include "fuzz_input.h"
#include "label_id.h"
#include "param_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  file.Put(std::string_view(reinterpret_cast<const char*>(data), size));
  ResetVnFileState();
  std::string err;
  Require(LoadFuncFile(file.path().c_str(), &err), "a readable file is read to its end");
  // Every tape is found by its name and by its identifier.
  std::vector<std::string> loaded;
  for (const TapeEntry& tape : g_tapelist.tapes) {
    int index = static_cast<int>(loaded.size());
    loaded.push_back(std::string(tape.id) + "/" + std::string(tape.name));
    Require(tape.name.size() <= kMaxLabelNameBytes, "tape name length");
    Require(tape.id.size() == kLabelIdLength && tape.id.substr(0, 3) == "VnL", "tape identifier");
    Require(FindTapeByName(g_tapelist, tape.name) == index, "found by name");
    Require(FindTapeById(g_tapelist, tape.id) == index, "found by identifier");
  }
  // The same file after a tape from texts, whose name and identifier no file line can hold:
  // the same tapes must follow it.
  ResetVnFileState();
  Require(add_tape(&g_tapelist, "\n", "\n") == 1, "a tape from texts");
  Require(LoadFuncFile(file.path().c_str(), &err), "the file is read again");
  Require(g_tapelist.tapes.size() == loaded.size() + 1, "as many tapes after one from texts");
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    const TapeEntry& tape = g_tapelist.tapes[i + 1];
    Require(loaded[i] == std::string(tape.id) + "/" + std::string(tape.name),
            "the same tapes after one from texts");
  }
  for (int row = 0; row < kParamCount; ++row) {
    // No promise about nMin and nMax: a range is ordered before it is cut to 16 bits, so
    // {"99933~80191"} leaves nMin above nMax, and the model then accepts no number at all.
    const ParamItem& item = g_rcInfo.pParams[row];
    for (int i = 0; i < kMaxItems; ++i)
      Require(item.nEnable[i] == 0 || item.nEnable[i] == 1 || row == kRowLanguage, "enable flags");
  }
  return 0;
}
