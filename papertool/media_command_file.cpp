#include "media_command_file.h"

#include "driver_paths.h"
#include "file_io.h"

bool WriteMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, std::string* err) {
  return ReplaceFile(MediaCommandFilePath(modelDir, labelName), MediaCommandFileBytes(record), err);
}
