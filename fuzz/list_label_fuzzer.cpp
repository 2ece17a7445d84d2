// The export of custom page sizes from a printer description file on arbitrary contents.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "fuzz_input.h"
#include "ppd_export.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string listPath = ScratchDirectory() + "/input.ppd.list";
  std::string path =
      PutScratchFile("input.ppd", std::string_view(reinterpret_cast<const char*>(data), size));
  std::string err;
  int count = List_Label(path, &err);
  Require(count >= 0, "a readable file is exported");
  std::string list = ReadScratchFile(listPath);
  // Name, width and length per format, each ending in a newline.
  Require(std::count(list.begin(), list.end(), '\n') >= 3 * count, "three lines per format");
  return 0;
}
