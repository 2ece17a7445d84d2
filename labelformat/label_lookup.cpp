#include "label_lookup.h"

#include <cerrno>
#include <utility>

#include "diagnostics.h"
#include "driver_lines.h"
#include "file_io.h"
#include "label_entry.h"
#include "label_id.h"
#include "line_file.h"

namespace {

// The file's bytes, none for a missing file: only a missing file holds no entry, one that cannot
// be read might hold one.
bool ReadDriverText(const std::string& path, std::string* content, std::string* err) {
  std::string why;
  if (ReadRegularFile(path, content, &why))
    return true;
  if (errno == ENOENT || errno == ENOTDIR)
    return true;
  *err = why;
  return false;
}

// Hands each line of a driver file to `visit` until it returns false; a missing file has none.
template <typename Visit>
bool VisitDriverLines(const std::string& path, std::string* err, Visit visit) {
  std::string content;
  if (!ReadDriverText(path, &content, err))
    return false;
  LineReader reader{std::string_view(content)};
  std::string line;
  while (fread_line_string(line, reader) > 0) {
    if (!visit(std::string_view(line)))
      break;
  }
  return true;
}

}  // namespace

bool Lookup_Label(const std::string& path, std::string_view name, std::string* id,
                  std::string* err) {
  VnPrint("paper_size_tool", "Lookup_Label");
  id->clear();
  return VisitDriverLines(path, err, [&](std::string_view line) {
    std::optional<LabelEntryView> entry = ReadLabelEntry(line, EntryReader::kLabelTool);
    if (!entry || entry->name != name)
      return true;
    id->assign(entry->id);
    return false;
  });
}

bool CollectLabelIds(const std::string& path, std::string_view prefix, std::set<std::string>& ids,
                     std::string* err) {
  return VisitDriverLines(path, err, [&](std::string_view line) {
    for (std::size_t at = line.find(kLabelIdPrefix); at != std::string_view::npos;
         at = line.find(kLabelIdPrefix, at + 1)) {
      if (line.size() - at >= kLabelIdLength && line.compare(at, prefix.size(), prefix) == 0)
        ids.insert(std::string(line.substr(at, kLabelIdLength)));
    }
    return true;
  });
}

FormatIds PairFormatIds(std::string funcId, std::string paperId) {
  if (funcId.empty())
    funcId = paperId;
  if (paperId.empty())
    paperId = funcId;
  return {std::move(funcId), std::move(paperId)};
}

bool FindFormatIds(const std::string& funcPath, const std::string& paperInfoPath,
                   std::string_view name, FormatIds* ids, std::string* err) {
  std::string funcId;
  std::string paperId;
  if (!Lookup_Label(funcPath, name, &funcId, err) ||
      !Lookup_Label(paperInfoPath, name, &paperId, err))
    return false;
  *ids = PairFormatIds(std::move(funcId), std::move(paperId));
  return true;
}
