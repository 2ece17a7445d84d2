#include "remove_label.h"

#include <string>

#include "companion_args.h"
#include "diagnostics.h"
#include "driver_paths.h"
#include "label_lookup.h"
#include "line_file.h"
#include "removal_rewrites.h"
#include "run_companion.h"

int RemoveLabel(LabelRequest request, LabelGeometry, std::string* err) {
  VnPrint("paper_size_tool", "RemoveLabel");
  FormatIds ids;
  if (!FindFormatIds(FuncFilePath(request.modelDir), PaperInfoPath(request.modelDir),
                     request.labelName, &ids, err))
    return -1;
  // Every rewrite is ready before the companion changes the queue, so that a file that cannot be
  // replaced stops the run with nothing changed.
  LineFileEdits edits;
  if (ids.found()) {
    VN_DEBUG("RemoveLabel: %s -> %s / %s\n", request.labelName.c_str(), ids.funcId.c_str(),
             ids.paperId.c_str());
    for (const auto& [path, rule] : RemovalRewrites(request.modelDir, ids.funcId, ids.paperId)) {
      if (!edits.Add(path, {rule}, {}, err))
        return -1;
    }
    if (!edits.Ready(err))
      return -1;
  }

  const CompanionCall remove{CompanionAction::kRemove, request, {}, {}, true};
  if (!RunCompanion(CompanionPath(request.modelDir), CompanionArgs(remove), err))
    return -2;
  if (!ids.found())
    return 1;
  return edits.Install(err) ? 0 : -1;
}
