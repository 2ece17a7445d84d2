#include "media_command_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "diagnostics.h"
#include "driver_paths.h"

bool WriteMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, std::string* err) {
  return ReplaceFile(MediaCommandFilePath(modelDir, labelName), MediaCommandFileBytes(record), err);
}

bool StageMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, FileReplacer& file, std::string* err) {
  const std::string temp = MediaCommandFilePath(modelDir, labelName) + std::string(kTempSuffix);
  bool staged = file.Open(MediaCommandFilePath(modelDir, labelName)) &&
                file.Write(MediaCommandFileBytes(record)) && file.CloseUnsynced();
  if (staged) {
    UniqueFd written(open(temp.c_str(), O_RDONLY | O_CLOEXEC));
    staged = written.valid() && fsync(written.get()) == 0 && written.Close();
  }
  if (staged)
    return true;
  FileError(temp, err);
  *err += " (the file is as it was)";
  return false;
}

bool InstallMediaCommandFile(FileReplacer& file, std::string* err) {
  if (file.Install() && SyncDirectory(DirectoryOf(file.path())))
    return true;
  return FileError(file.path(), err);
}
