// Where the files of one model live under the install root, for both tools: the inf directory
// that the model's lock is taken on, the companion program, the driver files and the media
// command files.
#pragma once

#include <string>

std::string InfDirPath(const std::string& modelDir);
std::string CompanionPath(const std::string& modelDir);
std::string FuncFilePath(const std::string& modelDir);
std::string SettingsFilePath(const std::string& modelDir);
std::string PaperInfoPath(const std::string& modelDir);
std::string ImagingAreaPath(const std::string& modelDir);
std::string PaperDimensionPath(const std::string& modelDir);
std::string MediaCommandFilePath(const std::string& modelDir, const std::string& labelName);
