// The label-entry parse of the function-definition file reader on arbitrary text.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "line_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A C text: the input up to its first NUL byte, in a buffer of exactly that size.
  std::string input(reinterpret_cast<const char*>(data), size);
  input.resize(strlen(input.c_str()));
  std::unique_ptr<char[]> text(new char[input.size() + 1]);
  memcpy(text.get(), input.c_str(), input.size() + 1);
  std::unique_ptr<char[]> name(new char[kLabelNameBufferSize]);
  std::unique_ptr<char[]> id(new char[kLabelIdBufferSize]);

  int result = GetLabel_name_id(text.get(), name.get(), id.get());
  Require(result >= -1 && result <= 1, "result");
  Require((result == -1) == input.empty(), "-1 exactly for an empty text");
  Require(input == text.get(), "the text is left alone");
  if (result != 1)
    return 0;
  const std::size_t at = input.find("VnL");
  Require(at != std::string::npos, "an entry has an identifier");
  Require(strlen(id.get()) == 15 && input.compare(at, 15, id.get()) == 0,
          "the identifier is the 15 characters from the first VnL");
  Require(input[at + 15] == '/', "an entry has its slash");
  const std::size_t nameLength = strlen(name.get());
  Require(nameLength <= 99, "a name has at most 99 bytes");
  Require(input.compare(at + 16, nameLength, name.get()) == 0, "the name follows the slash");
  return 0;
}
