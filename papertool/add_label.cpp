/*
 * Settles the identifier first, because the companion call and all four driver lines carry it,
 * then runs the companion, then rewrites the driver files one at a time. The first failure ends
 * the run.
 */
#include "add_label.h"

#include <set>

#include "companion_args.h"
#include "diagnostics.h"
#include "driver_lines.h"
#include "driver_paths.h"
#include "label_lookup.h"
#include "line_file.h"
#include "run_companion.h"

int AddLabel(LabelRequest request, LabelGeometry geometry, std::string* err,
             const LabelClock& clock) {
  VnPrint("paper_size_tool", "AddLabel");
  const std::string funcPath = FuncFilePath(request.modelDir);
  // Only identifiers with the request's name length, width and length can equal the new one,
  // so only those are kept: a file of 100,000 formats then costs one pass and little memory.
  const std::string prefix =
      MakeLabelId(request.labelName.size(), request.widthMm, request.lengthMm, LabelTime{})
          .substr(0, kLabelIdSizeFieldsEnd);
  std::set<std::string> used;
  // For 62 by 100 mm the prefix ends in 3E064, the width and length in hexadecimal.
  if (!CollectLabelIds(funcPath, prefix, used, err))
    return -1;
  const std::string id = NewLabelId(request, used, clock);
  // Nothing has been changed yet at this point.
  if (id.empty()) {
    FileError(funcPath, err);
    return -1;
  }

  const CompanionCall add{CompanionAction::kAdd, request, geometry, id, true};
  if (!RunCompanion(CompanionPath(request.modelDir), CompanionArgs(add), err))
    return -2;
  // Here the rule itself carries the new line and the extra text stays empty; the calls below do
  // the reverse.
  if (!rewrite_line_file(
          funcPath, InsertAfterLinesWith(kCustomTapeSection, LabelEntryLine(id, request)), {}, err))
    return -1;
  // Needs the request too: its dots count whole millimetres less margins, 62 with 1.5 either side
  // giving 59.
  if (!rewrite_line_file(PaperInfoPath(request.modelDir), KeepEveryLine(),
                         PaperInfoLine(id, request, geometry), err))
    return -1;
  if (!rewrite_line_file(ImagingAreaPath(request.modelDir), KeepEveryLine(),
                         ImagingAreaLine(id, geometry), err))
    return -1;
  if (!rewrite_line_file(PaperDimensionPath(request.modelDir), KeepEveryLine(),
                         PaperDimensionLine(id, geometry), err))
    return -1;
  return 0;
}
