/*
 * Asks the companion program first, then looks the name up in two driver files and passes the
 * identifiers found to the list of rewrites, stopping at the first step that fails.
 */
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
  const CompanionCall remove{CompanionAction::kRemove, request, {}, {}, true};
  if (!RunCompanion(CompanionPath(request.modelDir), CompanionArgs(remove), err))
    return -2;

  const std::string funcPath = FuncFilePath(request.modelDir);
  const std::string paperInfoPath = PaperInfoPath(request.modelDir);
  std::string funcId;
  std::string paperId;
  // The second lookup runs only if the first file could be read. An identifier still empty after
  // both means that file does not list the name, which is not an error.
  if (!Lookup_Label(funcPath, request.labelName, &funcId, err) ||
      !Lookup_Label(paperInfoPath, request.labelName, &paperId, err))
    return -1;
  if (funcId.empty() && paperId.empty())
    return 1;
  // A format that an interrupted run left in only one of the two files is still cleared
  // everywhere with the identifier that file gives.
  if (funcId.empty())
    funcId = paperId;
  if (paperId.empty())
    paperId = funcId;
  VN_DEBUG("RemoveLabel: %s -> %s / %s\n", request.labelName.c_str(), funcId.c_str(),
           paperId.c_str());

  // Nothing is rolled back: if the third rewrite fails, the first two files stay changed.
  for (const auto& [path, rule] : RemovalRewrites(request.modelDir, funcId, paperId)) {
    if (!rewrite_line_file(path, rule, {}, err))
      return -1;
  }
  return 0;
}
