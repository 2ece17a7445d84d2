#include "removal_rewrites.h"

#include "driver_paths.h"

std::vector<std::pair<std::string, LineRule>> RemovalRewrites(const std::string& modelDir,
                                                              const std::string& funcId,
                                                              const std::string& paperId,
                                                              const std::string& selection) {
  return {{FuncFilePath(modelDir), DropLinesOf(funcId)},
          {SettingsFilePath(modelDir), ReplaceSelectionsOf(paperId, selection)},
          {ImagingAreaPath(modelDir), DropLinesOf(paperId)},
          {PaperDimensionPath(modelDir), DropLinesOf(paperId)},
          {PaperInfoPath(modelDir), DropLinesOf(paperId)}};
}
