#include "label_lookup.h"

#include <cerrno>

#include "diagnostics.h"
#include "file_io.h"
#include "label_id.h"
#include "line_file.h"

std::optional<LabelEntryView> FindLabelEntry(std::string_view line) {
  line = line.substr(0, line.find('\0'));
  std::size_t start = line.find(kLabelIdPrefix);
  if (start == std::string_view::npos)
    return std::nullopt;
  std::string_view entry = line.substr(start);
  int nameLength = LabelIdNameLength(entry);
  if (nameLength < 0 || kLabelNameOffset + static_cast<std::size_t>(nameLength) > entry.size())
    return std::nullopt;
  return LabelEntryView{entry.substr(0, kLabelIdLength),
                        entry.substr(kLabelNameOffset, static_cast<std::size_t>(nameLength))};
}

bool Lookup_Label(const std::string& path, std::string_view name, std::string* id,
                  std::string* err) {
  VnPrint("paper_size_tool", "Lookup_Label");
  // Cleared before the file is opened, so a miss or an error cannot leave an earlier identifier
  // behind.
  id->clear();
  UniqueFd in = OpenForReading(path);
  if (!in.valid()) {
    // Only a missing file holds no entry; one that cannot be opened might hold it.
    if (errno == ENOENT || errno == ENOTDIR)
      return true;
    return FileError(path, err);
  }
  LineReader reader(in.get());
  std::string line;
  long count;
  while ((count = fread_line_string(line, reader)) > 0) {
    std::optional<LabelEntryView> entry = FindLabelEntry(line);
    if (entry && entry->name == name) {
      id->assign(entry->id);
      return true;
    }
  }
  if (count < 0)
    return FileError(path, err);
  return true;
}

bool CollectLabelIds(const std::string& path, std::string_view prefix, std::set<std::string>& ids,
                     std::string* err) {
  UniqueFd in = OpenForReading(path);
  if (!in.valid())
    return true;
  LineReader reader(in.get());
  std::string line;
  long count;
  while ((count = fread_line_string(line, reader)) > 0) {
    std::string_view rest(line);
    // The search resumes one byte after each hit, so several identifiers in one line are all
    // found.
    for (std::size_t at = rest.find(kLabelIdPrefix); at != std::string_view::npos;
         at = rest.find(kLabelIdPrefix, at + 1)) {
      // A hit too near the end of the line for a full identifier is skipped.
      if (rest.size() - at >= kLabelIdLength && rest.compare(at, prefix.size(), prefix) == 0)
        ids.insert(std::string(rest.substr(at, kLabelIdLength)));
    }
  }
  if (count < 0)
    return FileError(path, err);
  return true;
}
