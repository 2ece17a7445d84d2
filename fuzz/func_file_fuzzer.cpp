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
  Require(LoadFuncFile(file.path().c_str()) == 0, "a readable file is read to its end");
  // Every tape reads back from the file the same in list order and by itself, and is found by
  // its name and by its identifier.
  TapeReader reader(g_tapelist);
  std::string_view name;
  std::string_view id;
  int count = 0;
  std::vector<std::string> batched;
  while (reader.Next(&name, &id) == 1) {
    batched.push_back(std::string(id) + "/" + std::string(name));
    TapeEntry tape;
    Require(GetTape(g_tapelist, count, &tape), "tape reads back");
    Require(name == tape.szName && id == tape.szId, "walk and lookup agree");
    Require(name.size() < kTapeTextSize, "tape name length");
    Require(id.size() == kLabelIdLength && id.substr(0, 3) == "VnL", "tape identifier");
    Require(FindTapeByName(g_tapelist, name) == count, "found by name");
    Require(FindTapeById(g_tapelist, id) == count, "found by identifier");
    ++count;
  }
  Require(count == g_tapelist.nCount, "tape count");
  // The same file after a tape from texts, whose name and identifier no file line can hold:
  // every entry then goes one by one through the index, and the same tapes must come out.
  ResetVnFileState();
  Require(add_tape(&g_tapelist, "\n", "\n") == 1, "a tape from texts");
  Require(LoadFuncFile(file.path().c_str()) == 0, "the file is read again");
  Require(g_tapelist.nCount == count + 1, "one tape at a time keeps as many tapes");
  for (int i = 0; i < count; ++i) {
    TapeEntry tape;
    Require(GetTape(g_tapelist, i + 1, &tape), "tape reads back");
    Require(batched[static_cast<std::size_t>(i)] == std::string(tape.szId) + "/" + tape.szName,
            "a batch keeps what one tape at a time keeps");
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
