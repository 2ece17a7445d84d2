// Where the files of one model live under the install root, for both tools: the inf directory
// that the model's lock is taken on, the companion program, the five driver files that name label
// formats and the directory of their media command files.
#pragma once

#include <array>
#include <cstddef>
#include <string>

// The driver files that name label formats, in the order a removal rewrites them: the paper
// information file last, so that running an interrupted removal again finishes it.
enum class DriverFile { kFunc, kSettings, kImagingArea, kPaperDimension, kPaperInfo };
inline constexpr std::size_t kDriverFileCount = 5;
inline constexpr std::array<DriverFile, kDriverFileCount> kDriverFiles = {
    DriverFile::kFunc, DriverFile::kSettings, DriverFile::kImagingArea, DriverFile::kPaperDimension,
    DriverFile::kPaperInfo};

inline std::size_t Index(DriverFile file) {
  return static_cast<std::size_t>(file);
}

std::string InfDirPath(const std::string& modelDir);
std::string CompanionPath(const std::string& modelDir);
std::string DriverFilePath(const std::string& modelDir, DriverFile file);
std::string FuncFilePath(const std::string& modelDir);
std::string SettingsFilePath(const std::string& modelDir);
std::string PaperInfoPath(const std::string& modelDir);
std::string ImagingAreaPath(const std::string& modelDir);
std::string PaperDimensionPath(const std::string& modelDir);
// inf/customtape, which holds one media command file "<name>.bin" per label format.
std::string CustomTapeDirPath(const std::string& modelDir);
inline constexpr const char* kMediaCommandFileSuffix = ".bin";
std::string MediaCommandFilePath(const std::string& modelDir, const std::string& labelName);
