#include "line_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "diagnostics.h"
#include "label_id.h"

namespace {

constexpr const char* kModule = "paper_size_tool";

// Where the part of `line` that is the format `id`'s begins: at the line's first "VnL" when that
// is `id`, else at `id` after the end of the other format's identifier and name, where an older
// run glued it on; npos when the line has no such part.
std::size_t FormatPartAt(std::string_view line, std::string_view id) {
  std::size_t first = line.find(kLabelIdPrefix);
  if (first == std::string_view::npos)
    return first;
  std::string_view own = line.substr(first);
  if (own.substr(0, kLabelIdLength) == id)
    return first;
  std::size_t end = first + std::min(own.size(), kLabelIdLength);
  int nameLength = LabelIdNameLength(own);
  if (nameLength >= 0 && own.size() > kLabelIdLength && own[kLabelIdLength] == '/')
    end = first + std::min(own.size(), kLabelNameOffset + static_cast<std::size_t>(nameLength));
  return line.find(id, end);
}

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

bool LineContains(std::string_view line, std::string_view text) {
  return line.substr(0, line.find('\0')).find(text) != std::string_view::npos;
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

LineRule DropLinesOf(std::string id) {
  return {LineAction::kDrop, std::move(id), {}, LineMatch::kIdentifierIs};
}

LineRule ReplaceSelectionsOf(std::string id, std::string replacement) {
  return {LineAction::kReplace, std::move(id), std::move(replacement), LineMatch::kValueIs};
}

bool LineMatches(const LineRule& rule, std::string_view line) {
  line = line.substr(0, line.find('\0'));
  switch (rule.match) {
    case LineMatch::kContains:
      return line.find(rule.needle) != std::string_view::npos;
    case LineMatch::kIdentifierIs:
      return FormatPartAt(line, rule.needle) != std::string_view::npos;
    case LineMatch::kValueIs: {
      // The settings tool reads a line without its line end (a carriage return before it
      // included) and with every blank and tab taken out.
      std::string text;
      for (char c : line.substr(0, line.find_first_of("\r\n"))) {
        if (c != ' ' && c != '\t')
          text += c;
      }
      std::size_t equals = text.find('=');
      return equals != std::string::npos &&
             text.compare(equals + 1, std::string::npos, rule.needle) == 0;
    }
  }
  return false;
}

std::string_view LineBeforeFormat(std::string_view line, std::string_view id) {
  std::string_view before = line.substr(0, FormatPartAt(line.substr(0, line.find('\0')), id));
  // The settings tool takes an entry on a comment line for a format too: the comment is its.
  std::size_t text = before.find_first_not_of(" \t");
  if (text == std::string_view::npos || before[text] == '#')
    return {};
  return before;
}

std::string RewrittenContent(std::string_view content, const std::vector<LineRule>& rules,
                             std::string_view appended) {
  std::string result;
  LineReader reader(content);
  std::string line;
  std::string kept;
  std::string next;
  while (fread_line_string(line, reader) > 0) {
    kept = line;
    for (const LineRule& rule : rules) {
      next.clear();
      EmitUnderRule(rule, kept, [&](std::string_view bytes) {
        fwrite_line_string(bytes, next);
        return true;
      });
      kept.swap(next);
      if (kept.empty())
        break;
    }
    fwrite_line_string(kept, result);
  }
  if (!appended.empty() && !result.empty() && result.back() != '\n')
    fwrite_line_string("\n", result);
  fwrite_line_string(appended, result);
  return result;
}

bool LineFileEdits::Add(const std::string& path, const std::vector<LineRule>& rules,
                        std::string_view appended, std::string* err) {
  VnPrint(kModule, "rewrite_line_file");
  Edit edit;
  if (!ReadRegularFile(path, &edit.original, err))
    return false;
  edit.content = RewrittenContent(edit.original, rules, appended);
  edits_.emplace_back(path, std::move(edit));
  return true;
}

// Every temporary file is written first and one syncfs a file system makes them all durable: a
// fsync a file waited for the disk once a file, and the renames that follow keep their order all
// the same. The directories are opened before the first write, since syncfs reports the
// write-back errors met on its file system since its descriptor was opened.
bool LineFileEdits::Ready(std::string* err) {
  struct FileSystem {
    std::string dir;
    UniqueFd fd;
    dev_t device;
  };
  std::vector<FileSystem> fileSystems;
  for (const auto& [path, edit] : edits_) {
    if (edit.content == edit.original)
      continue;
    const std::string dir = DirectoryOf(path);
    UniqueFd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || fstat(fd.get(), &st) != 0)
      return FileError(dir, err);
    if (std::none_of(fileSystems.begin(), fileSystems.end(),
                     [&](const FileSystem& known) { return known.device == st.st_dev; }))
      fileSystems.push_back({dir, std::move(fd), st.st_dev});
  }
  for (auto& [path, edit] : edits_) {
    if (edit.content == edit.original)
      continue;
    // Checked before the temporary file is written: where the check has to probe with a
    // temporary file of its own, that probe takes the same name.
    if (!CheckReplaceable(path, err))
      return false;
    edit.out = std::make_unique<FileReplacer>();
    if (!edit.out->Open(path))
      return FileError(path + std::string(kTempSuffix), err);
    if (!edit.out->Write(edit.content) || !edit.out->CloseUnsynced())
      return FileError(edit.out->tempPath(), err);
  }
  for (const FileSystem& fileSystem : fileSystems) {
    if (syncfs(fileSystem.fd.get()) != 0)
      return FileError(fileSystem.dir, err);
  }
  return true;
}

bool LineFileEdits::Install(std::string* err) {
  for (auto& [path, edit] : edits_) {
    if (!edit.out)
      continue;
    if (!edit.out->Install())
      return FileError(path, err);
    // Each rename is durable before the next, so that a power cut keeps them in their order (the
    // paper information file last in a removal, which a rerun then finishes).
    if (!SyncDirectory(DirectoryOf(path)))
      return FileError(DirectoryOf(path), err);
  }
  return true;
}

const std::string& LineFileEdits::Original(const std::string& path) const {
  static const std::string kNone;
  for (const auto& [added, edit] : edits_) {
    if (added == path)
      return edit.original;
  }
  return kNone;
}

bool rewrite_line_file(const std::string& path, const LineRule& rule, std::string_view appended,
                       std::string* err) {
  VnPrint(kModule, "rewrite_line_file");
  std::string content;
  if (!ReadRegularFile(path, &content, err))
    return false;
  const std::string out = RewrittenContent(content, {rule}, appended);
  return out == content || ReplaceFile(path, out, err);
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
