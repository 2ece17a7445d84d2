#include "media_command_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics.h"
#include "driver_paths.h"
#include "line_file.h"

namespace {

// customtape/ as a symbolic link would have the file written wherever the link points.
bool RefuseLinkedCustomTape(const std::string& modelDir, std::string* err) {
  const std::string dir = CustomTapeDirPath(modelDir);
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    return true;
  *err = dir + ": a symbolic link, which is refused (customtape must be a directory)";
  return false;
}

}  // namespace

bool WriteMediaCommandFile(const std::string& modelDir, const std::string& labelName,
                           const MediaRecord& record, std::string* err) {
  if (!RefuseLinkedCustomTape(modelDir, err))
    return false;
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
  if (!RefuseLinkedCustomTape(modelDir, err))
    return false;
  // A file that cannot be replaced (an immutable one) is found now, before the queue changes,
  // and before the temporary file is written: where the check has to probe with a temporary file
  // of its own, that probe takes the same name.
  if (!CheckReplaceable(path, err))
    return failed(true);
  if (!file.Open(path) || !file.Write(MediaCommandFileBytes(record)) || !file.CloseUnsynced())
    return failed(false);
  UniqueFd written(open(temp.c_str(), O_RDONLY | O_CLOEXEC));
  if (!written.valid() || fsync(written.get()) != 0 || !written.Close())
    return failed(false);
  return true;
}

bool InstallMediaCommandFile(FileReplacer& file, std::string* err) {
  if (file.Install() && SyncDirectory(DirectoryOf(file.path())))
    return true;
  return FileError(file.path(), err);
}
