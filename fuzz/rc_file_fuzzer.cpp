// The settings file reader on arbitrary file contents; whatever it loads must come back the
// same through the writer and the reader again.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "fuzz_input.h"
#include "param_catalog.h"
#include "rc_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryFile file;
  file.Put(std::string_view(reinterpret_cast<const char*>(data), size));
  ResetVnFileState();
  std::string err;
  int result = LoadRcFile(file.path().c_str(), &g_rcInfo, &err);
  Require(result == 0 || result == 5, "reader result");
  Require(strnlen(g_rcInfo.szModel, kModelSize) < kModelSize, "header name terminated");
  Require(strnlen(g_rcInfo.szCustomMedia, kCustomMediaSize) < kCustomMediaSize,
          "custom media terminated");
  if (result != 0 || g_rcInfo.szModel[0] == '\0')
    return 0;

  static const std::string saved = ScratchDirectory() + "/settings";
  if (!SaveRcFile(saved.c_str(), &err))
    return 0;  // a selection the writer cannot name (a custom media without its tape)
  const std::string first = ReadScratchFile(saved);
  ResetVnFileState();
  Require(LoadRcFile(saved.c_str(), &g_rcInfo, &err) == 0, "the writer's file reads back");
  Require(SaveRcFile(saved.c_str(), &err), "what was read back is written again");
  Require(ReadScratchFile(saved) == first, "settings survive a write and a read unchanged");
  return 0;
}
