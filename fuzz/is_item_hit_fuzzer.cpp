// The list test of the print-path queries: the first byte picks the parameter type, the rest
// up to the first newline is the value, and what follows is the list text. The text test is
// checked against a plain re-reading of its rule.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "param_query.h"

namespace {

// Elements run from after "{" to the next "," or, with none left, to the first "}"; the
// element that ends at or beyond that "}" is the last one examined.
int TextHit(const std::string& value, const std::string& list) {
  std::size_t open = list.find('{');
  std::size_t close = list.find('}');
  if (open == std::string::npos || close == std::string::npos || open > close)
    return 0;
  for (std::size_t start = open + 1;;) {
    std::size_t comma = list.find(',', start);
    std::size_t end = comma != std::string::npos ? comma : close;
    if (list.compare(start, end - start, value) == 0 && end - start == value.size())
      return 1;
    if (end >= close)
      return 0;
    start = end + 1;
  }
}

std::string CText(std::string_view bytes) {
  std::string text(bytes);
  text.resize(strlen(text.c_str()));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const int type = static_cast<int>(data[0] % 6) - 1;  // -1 to 4: every type and two others
  SplitInput input = SplitAtNewline(data + 1, size - 1, 4096);
  const std::string value = CText(input.head);
  const std::string listText = CText(input.rest);
  std::unique_ptr<char[]> list(new char[listText.size() + 1]);
  memcpy(list.get(), listText.c_str(), listText.size() + 1);

  int result = IsItemHit(type, value.c_str(), list.get());
  Require(result == 0 || result == 1, "result");
  if (type == 0 || type == 2) {
    Require(listText == list.get(), "the text test leaves the list alone");
    Require(result == TextHit(value, listText), "text test");
  } else if (type != 1) {
    Require(result == 0, "other types never hit");
  }
  Require(IsItemHit(type, nullptr, list.get()) == 0, "no value");
  Require(IsItemHit(type, value.c_str(), nullptr) == 0, "no list");
  return 0;
}
