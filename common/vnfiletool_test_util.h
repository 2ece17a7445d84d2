// Helpers of the vnfiletool tests: a fresh catalogue for every test and a scratch directory for
// the driver files a test reads or writes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "param_catalog.h"

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void WriteText(const std::string& path, const std::string& content);
std::string ReadText(const std::string& path);

// Every test starts from the static catalogue, an empty record and an empty tape list.
class VnFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetVnFileState(); }
  void TearDown() override { ResetVnFileState(); }
  ParamItem& Row(int index) { return g_rcInfo.pParams[index]; }
};
