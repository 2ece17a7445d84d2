#include "ppd_export.h"

#include <optional>
#include <string_view>

#include "diagnostics.h"
#include "driver_lines.h"
#include "file_io.h"
#include "label_entry.h"
#include "label_id.h"
#include "line_file.h"
#include "margin_constraints.h"

namespace {

constexpr std::string_view kPageSizeKeyword = "*PageSize";

// The list of List_Label, counting the formats in *formats.
bool WriteLabelList(const std::string& path, int* formats, std::string* err) {
  std::string ppd;
  if (!ReadRegularFile(path, &ppd, err))
    return false;
  std::string out;
  LineReader reader{std::string_view(ppd)};
  std::string line;
  while (fread_line_string(line, reader) > 0) {
    if (std::string_view(line).substr(0, kPageSizeKeyword.size()) != kPageSizeKeyword)
      continue;
    std::optional<LabelEntryView> entry = ReadLabelEntry(line, EntryReader::kLabelTool);
    if (!entry)
      continue;
    int widthMm = LabelIdWidthMm(entry->id);
    int lengthMm = LabelIdLengthMm(entry->id);
    if (widthMm < 0 || lengthMm < 0)
      continue;
    std::string lines(entry->name);
    lines += "\n" + std::to_string(widthMm) + "\n" + std::to_string(lengthMm) + "\n";
    fwrite_line_string(lines, out);
    ++*formats;
  }
  return ReplaceFile(path + ".list", out, err);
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
