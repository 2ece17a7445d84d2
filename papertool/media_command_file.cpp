#include "media_command_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "diagnostics.h"
#include "driver_paths.h"
#include "line_file.h"

bool WriteMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, std::string* err) {
  return ReplaceFile(MediaCommandFilePath(modelDir, labelName), MediaCommandFileBytes(record), err);
}

bool StageMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, FileReplacer& file, std::string* err) {
  const std::string path = MediaCommandFilePath(modelDir, labelName);
  const std::string temp = path + std::string(kTempSuffix);
  auto failed = [&](bool named) {
    if (!named)
      FileError(temp, err);
    *err += " (the file is as it was)";
    return false;
  };
  if (!file.Open(path) || !file.Write(MediaCommandFileBytes(record)) || !file.CloseUnsynced())
    return failed(false);
  UniqueFd written(open(temp.c_str(), O_RDONLY | O_CLOEXEC));
  if (!written.valid() || fsync(written.get()) != 0 || !written.Close())
    return failed(false);
  // A file that cannot be replaced (an immutable one) is found now, before the queue changes.
  if (!CheckReplaceable(path, err))
    return failed(true);
  return true;
}

bool InstallMediaCommandFile(FileReplacer& file, std::string* err) {
  if (file.Install() && SyncDirectory(DirectoryOf(file.path())))
    return true;
  return FileError(file.path(), err);
}
