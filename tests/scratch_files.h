// Scratch files of the unit tests, on top of the test harness: files are named as dir / "name",
// written with their directories, and a file that is not there reads as empty.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"

inline std::string operator/(const TempDir& dir, const std::string& name) {
  return dir.File(name);
}

inline void PutFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  WriteFile(path, content);
}

inline std::string GetFile(const std::string& path) {
  return FileExists(path) ? ReadFile(path) : std::string();
}

// Points the install root at a directory for the life of the object.
class ScopedInstallRoot {
 public:
  explicit ScopedInstallRoot(const std::string& root) { setenv("SORVANE_ROOT", root.c_str(), 1); }
  ~ScopedInstallRoot() { unsetenv("SORVANE_ROOT"); }
};
