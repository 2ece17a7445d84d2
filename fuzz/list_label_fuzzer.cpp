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
  int count = List_Label(path);
  Require(count >= 0, "a readable file is exported");
  std::string list;
  int fd = open(listPath.c_str(), O_RDONLY | O_CLOEXEC);
  Require(fd >= 0, "the list file is made");
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0)
    list.append(buffer, static_cast<size_t>(got));
  close(fd);
  // Name, width and length per format, each ending in a newline.
  Require(std::count(list.begin(), list.end(), '\n') >= 3 * count, "three lines per format");
  return 0;
}
