// The lookup of a label format by name: the input's first line is the name sought, the rest
// is the driver file searched.
#include <set>

#include "fuzz_input.h"
#include "label_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  SplitInput input = SplitAtNewline(data, size, 120);
  file.Put(input.rest);
  std::string id;
  std::string err;
  Require(Lookup_Label(file.path(), input.head, &id, &err), "the file is read");
  std::set<std::string> ids;
  Require(CollectLabelIds(file.path(), "VnL", ids, &err), "identifiers collected");
  if (!id.empty()) {
    Require(id.size() == 15 && id.compare(0, 3, "VnL") == 0, "identifier form");
    Require(ids.count(id) == 1, "the identifier found is among those collected");
    Require(input.rest.find(id) != std::string_view::npos, "the identifier is in the file");
    Require(input.head.size() <= 99, "a name has at most 99 bytes");
    Require(input.rest.find(input.head) != std::string_view::npos, "the name is in the file");
  }
  return 0;
}
