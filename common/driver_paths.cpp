#include "driver_paths.h"

#include "install_root.h"

namespace {

std::string ModelPath(const std::string& modelDir, const std::string& rest) {
  return InstallRoot() + "/" + modelDir + "/" + rest;
}

}  // namespace

std::string InfDirPath(const std::string& modelDir) {
  return ModelPath(modelDir, "inf");
}

std::string CompanionPath(const std::string& modelDir) {
  return ModelPath(modelDir, "lpd/vnpapertoolcups");
}

std::string FuncFilePath(const std::string& modelDir) {
  return ModelPath(modelDir, "inf/vn" + modelDir + "func");
}

std::string SettingsFilePath(const std::string& modelDir) {
  return ModelPath(modelDir, "inf/vn" + modelDir + "rc");
}

std::string PaperInfoPath(const std::string& modelDir) {
  return ModelPath(modelDir, "inf/paperinf" + modelDir + "sv1");
}

std::string ImagingAreaPath(const std::string& modelDir) {
  return ModelPath(modelDir, "inf/ImagingArea");
}

std::string PaperDimensionPath(const std::string& modelDir) {
  return ModelPath(modelDir, "inf/PaperDimension");
}

std::string MediaCommandFilePath(const std::string& modelDir, const std::string& labelName) {
  return ModelPath(modelDir, "inf/customtape/" + labelName + ".bin");
}
