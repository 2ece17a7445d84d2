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

int fwrite_line_string(std::string_view bytes, std::string& out) {
  VnPrint(kModule, "fwrite_line_string");
  out.append(bytes);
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
  std::string content;
  if (!ReadRegularFile(path, &content, err))
    return false;
  LineReader reader{std::string_view(content)};
  std::string out;
  std::string line;
  while (fread_line_string(line, reader) > 0) {
    EmitUnderRule(rule, line, [&](std::string_view bytes) {
      fwrite_line_string(bytes, out);
      return true;
    });
  }
  if (!appended.empty())
    fwrite_line_string(appended, out);
  return ReplaceFile(path, out, err);
}

bool CheckReplaceable(const std::string& path, std::string* err) {
  UniqueFd in = OpenForReading(path, err);
  if (!in.valid() && errno != ENOENT)
    return false;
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
