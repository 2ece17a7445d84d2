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

std::string DriverFilePath(const std::string& modelDir, DriverFile file) {
  switch (file) {
    case DriverFile::kFunc:
      return ModelPath(modelDir, "inf/vn" + modelDir + "func");
    case DriverFile::kSettings:
      return ModelPath(modelDir, "inf/vn" + modelDir + "rc");
    case DriverFile::kImagingArea:
      return ModelPath(modelDir, "inf/ImagingArea");
    case DriverFile::kPaperDimension:
      return ModelPath(modelDir, "inf/PaperDimension");
    case DriverFile::kPaperInfo:
      return ModelPath(modelDir, "inf/paperinf" + modelDir + "sv1");
  }
  return {};
}

std::string FuncFilePath(const std::string& modelDir) {
  return DriverFilePath(modelDir, DriverFile::kFunc);
}

std::string SettingsFilePath(const std::string& modelDir) {
  return DriverFilePath(modelDir, DriverFile::kSettings);
}

std::string PaperInfoPath(const std::string& modelDir) {
  return DriverFilePath(modelDir, DriverFile::kPaperInfo);
}

std::string ImagingAreaPath(const std::string& modelDir) {
  return DriverFilePath(modelDir, DriverFile::kImagingArea);
}

std::string PaperDimensionPath(const std::string& modelDir) {
  return DriverFilePath(modelDir, DriverFile::kPaperDimension);
}

std::string CustomTapeDirPath(const std::string& modelDir) {
  return ModelPath(modelDir, "inf/customtape");
}

std::string MediaCommandFilePath(const std::string& modelDir, const std::string& labelName) {
  return CustomTapeDirPath(modelDir) + "/" + labelName + kMediaCommandFileSuffix;
}
