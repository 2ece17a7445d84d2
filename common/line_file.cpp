#include "line_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <utility>

#include "diagnostics.h"

namespace {

constexpr const char* kModule = "paper_size_tool";

}  // namespace

long fread_line_string(std::string& line, LineReader& reader) {
  VnPrint(kModule, "fread_line_string");
  // Whole lines, so that every rule sees a line with all it holds.
  return reader.Next(line);
}

int fwrite_line_string(std::string_view bytes, FileReplacer& out) {
  VnPrint(kModule, "fwrite_line_string");
  if (!out.Write(bytes))
    return -1;
  return static_cast<int>(bytes.size());
}

bool LineContains(const std::string& line, std::string_view text) {
  std::string_view untilNul(line.c_str());
  return untilNul.find(text) != std::string_view::npos;
}

LineRule KeepEveryLine() {
  return {};
}

LineRule DropLinesWith(std::string needle) {
  return {LineAction::kDrop, std::move(needle), {}};
}

LineRule ReplaceLinesWith(std::string needle, std::string replacement) {
  return {LineAction::kReplace, std::move(needle), std::move(replacement)};
}

LineRule InsertAfterLinesWith(std::string needle, std::string inserted) {
  return {LineAction::kInsertAfter, std::move(needle), std::move(inserted)};
}

bool rewrite_line_file(const std::string& path, const LineRule& rule, std::string_view appended,
                       std::string* err) {
  VnPrint(kModule, "rewrite_line_file");
  UniqueFd in = OpenForReading(path);
  if (!in.valid())
    return FileError(path, err);
  const std::string temp = path + std::string(kTempSuffix);
  FileReplacer out;
  if (!out.Open(path))
    return FileError(temp, err);

  LineReader reader(in.get());
  std::string line;
  long count;
  while ((count = fread_line_string(line, reader)) > 0) {
    bool ok = EmitUnderRule(
        rule, line, [&](std::string_view bytes) { return fwrite_line_string(bytes, out) >= 0; });
    if (!ok)
      return FileError(temp, err);
  }
  if (count < 0)
    return FileError(path, err);
  if (!appended.empty() && fwrite_line_string(appended, out) < 0)
    return FileError(temp, err);
  if (!in.Close())
    return FileError(path, err);
  if (!out.Commit())
    return FileError(path, err);
  return true;
}

bool CheckReplaceable(const std::string& path, std::string* err) {
  // Without blocking: a FIFO in the file's place must not stop the check.
  UniqueFd in(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!in.valid() && errno != ENOENT)
    return FileError(path, err);
  // An immutable or append-only file (chattr +i, +a) refuses the rename over it, which the
  // temporary file beside it would not show. File systems without such flags have none set.
  int flags = 0;
  if (in.valid() && ioctl(in.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
      (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0) {
    errno = EPERM;
    return FileError(path, err);
  }
  if (!CanReplace(path))
    return FileError(path + std::string(kTempSuffix), err);
  return true;
}
