#include "model_table.h"

namespace {

struct Model {
  std::string_view number;
  const char* dir;
  const char* display;
  bool labels;  // a label printer
};

constexpr Model kModels[] = {
    {"7100", "lm7100d", "LM7100D", true},       {"7120", "lm7120dn", "LM7120DN", true},
    {"7300", "lm7300d", "LM7300D", true},       {"7320", "lm7320dn", "LM7320DN", true},
    {"7350", "lm7350dnwb", "LM7350DNWB", true}, {"5060", "lm5060n", "LM5060N", false},
    {"5010", "lm5010", "LM5010", false},
};

}  // namespace

std::string FindModelDir(std::string_view invocationName, ModelSet set) {
  for (const Model& model : kModels) {
    // A name holding only 5060 gives nothing for kLabels, but lm5060n for kSettings.
    if ((model.labels || set == ModelSet::kSettings) &&
        invocationName.find(model.number) != std::string_view::npos)
      return model.dir;
  }
  return {};
}

bool IsLabelModel(std::string_view modelDir) {
  for (const Model& model : kModels) {
    if (modelDir == model.dir)
      return model.labels;
  }
  return false;
}

std::vector<std::string> ModelDirs(ModelSet set) {
  std::vector<std::string> dirs;
  for (const Model& model : kModels) {
    if (model.labels || set == ModelSet::kSettings)
      dirs.push_back(model.dir);
  }
  return dirs;
}

std::string ModelDisplayName(std::string_view modelDir) {
  for (const Model& model : kModels) {
    if (modelDir.find(model.dir) != std::string_view::npos)
      return model.display;
  }
  return {};
}
