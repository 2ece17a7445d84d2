#include "ppd_export.h"

#include <cerrno>
#include <optional>
#include <string_view>

#include "diagnostics.h"
#include "driver_lines.h"
#include "file_io.h"
#include "label_id.h"
#include "line_file.h"
#include "margin_constraints.h"

namespace {

constexpr std::string_view kPageSizeKeyword = "*PageSize";

// The list of List_Label, counting the formats in *formats.
bool WriteLabelList(const std::string& path, int* formats, std::string* err) {
  UniqueFd in = OpenForReading(path);
  if (!in.valid())
    return FileError(path, err);
  const std::string listPath = path + ".list";
  FileReplacer out;
  if (!out.Open(listPath))
    return FileError(listPath, err);

  LineReader reader(in.get());
  std::string line;
  long count;
  while ((count = fread_line_string(line, reader)) > 0) {
    if (std::string_view(line).substr(0, kPageSizeKeyword.size()) != kPageSizeKeyword)
      continue;
    std::optional<LabelEntryView> entry = FindLabelEntry(line);
    if (!entry)
      continue;
    int widthMm = LabelIdWidthMm(entry->id);
    int lengthMm = LabelIdLengthMm(entry->id);
    if (widthMm < 0 || lengthMm < 0)
      continue;
    std::string lines(entry->name);
    lines += "\n" + std::to_string(widthMm) + "\n" + std::to_string(lengthMm) + "\n";
    if (fwrite_line_string(lines, out) < 0)
      return FileError(listPath, err);
    ++*formats;
  }
  if (count < 0)
    return FileError(path, err);
  if (!out.Commit())
    return FileError(listPath, err);
  return true;
}

}  // namespace

int List_Label(const std::string& path, std::string* err) {
  VnPrint("paper_size_tool", "List_Label");
  int formats = 0;
  return WriteLabelList(path, &formats, err) ? formats : -1;
}

int SetConstraints(std::string& out, const std::string& pageSize, int size) {
  VnPrint("paper_size_tool", "SetConstraints");
  for (int margin : ForbiddenMargins(size))
    out += MarginConstraintLine(pageSize, margin);
  return 0;
}
