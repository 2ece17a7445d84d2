#include "media_command_file.h"

#include "driver_paths.h"
#include "file_io.h"

bool WriteMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record) {
  // The file is the administrator's, not a driver file that every user's tools change.
  FileReplacer file(ReplacedMode::kAsCreated);
  if (!file.Open(MediaCommandFilePath(modelDir, labelName)))
    return false;
  return file.Write(MediaCommandFileBytes(record)) && file.Commit();
}
