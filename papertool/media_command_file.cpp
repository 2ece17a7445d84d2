#include "media_command_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "driver_paths.h"

bool WriteMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record) {
  // The file is the administrator's, not a driver file that every user's tools change.
  FileReplacer file(ReplacedMode::kAsCreated);
  if (!file.Open(MediaCommandFilePath(modelDir, labelName)))
    return false;
  return file.Write(MediaCommandFileBytes(record)) && file.Commit();
}

bool StageMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, FileReplacer& file) {
  if (!file.Open(MediaCommandFilePath(modelDir, labelName)) ||
      !file.Write(MediaCommandFileBytes(record)) || !file.CloseUnsynced())
    return false;
  UniqueFd temp(open(file.tempPath().c_str(), O_RDONLY | O_CLOEXEC));
  return temp.valid() && fsync(temp.get()) == 0 && temp.Close();
}

bool InstallMediaCommandFile(FileReplacer& file) {
  return file.Install() && SyncDirectory(DirectoryOf(file.path()));
}
