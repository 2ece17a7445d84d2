#include "add_label.h"

#include <set>

#include "companion_args.h"
#include "diagnostics.h"
#include "driver_lines.h"
#include "driver_paths.h"
#include "label_lookup.h"
#include "run_companion.h"

namespace {

bool HasLineWith(std::string_view content, std::string_view text) {
  LineReader reader(content);
  std::string line;
  while (reader.Next(line) > 0) {
    if (LineContains(line, text))
      return true;
  }
  return false;
}

}  // namespace

bool PrepareAddition(const LabelRequest& request, const LabelGeometry& geometry,
                     const LabelClock& clock, PreparedAddition* addition, std::string* err) {
  VnPrint("paper_size_tool", "AddLabel");
  const std::string funcPath = FuncFilePath(request.modelDir);
  // Only identifiers with the request's name length, width and length can equal the new one,
  // so only those are kept: a file of 100,000 formats then costs one pass and little memory.
  const std::string prefix =
      MakeLabelId(request.labelName.size(), request.widthMm, request.lengthMm, LabelTime{})
          .substr(0, kLabelIdSizeFieldsEnd);
  std::set<std::string> used;
  if (!CollectLabelIds(funcPath, prefix, used, err))
    return false;
  addition->id = NewLabelId(request, used, clock);
  if (addition->id.empty())
    return FileError(funcPath, err);

  const std::string& id = addition->id;
  LineFileEdits& edits = addition->edits;
  if (!edits.Add(funcPath, {InsertAfterLinesWith(kCustomTapeSection, LabelEntryLine(id, request))},
                 {}, err) ||
      !edits.Add(PaperInfoPath(request.modelDir), {}, PaperInfoLine(id, request, geometry), err) ||
      !edits.Add(ImagingAreaPath(request.modelDir), {}, ImagingAreaLine(id, geometry), err) ||
      !edits.Add(PaperDimensionPath(request.modelDir), {}, PaperDimensionLine(id, geometry), err))
    return false;
  addition->selectable = HasLineWith(edits.Original(funcPath), kCustomTapeSection);
  return edits.Ready(err);
}

int FinishAddition(const LabelRequest& request, const LabelGeometry& geometry,
                   PreparedAddition& addition, std::string* err) {
  const CompanionCall add{CompanionAction::kAdd, request, geometry, addition.id, true};
  if (!RunCompanion(CompanionPath(request.modelDir), CompanionArgs(add), err))
    return -2;
  return addition.edits.Install(err) ? 0 : -1;
}

int AddLabel(LabelRequest request, LabelGeometry geometry, std::string* err,
             const LabelClock& clock) {
  PreparedAddition addition;
  if (!PrepareAddition(request, geometry, clock, &addition, err))
    return -1;
  return FinishAddition(request, geometry, addition, err);
}
