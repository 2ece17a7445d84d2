/*
 * Pairs each driver file's path under the model directory with the rule for its lines; the caller
 * applies the pairs in list order.
 */
#include "removal_rewrites.h"

#include "driver_paths.h"

std::vector<std::pair<std::string, LineRule>> RemovalRewrites(const std::string& modelDir,
                                                              const std::string& funcId,
                                                              const std::string& paperId,
                                                              const std::string& selection) {
  // Only the first file is matched by funcId; the other four go by paperId, so the two may differ.
  return {{FuncFilePath(modelDir), DropLinesWith(funcId)},
          {SettingsFilePath(modelDir), ReplaceLinesWith(paperId, selection)},
          {ImagingAreaPath(modelDir), DropLinesWith(paperId)},
          {PaperDimensionPath(modelDir), DropLinesWith(paperId)},
          {PaperInfoPath(modelDir), DropLinesWith(paperId)}};
}
