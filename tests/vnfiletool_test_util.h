// The fixture of the vnfiletool tests: a fresh catalogue for every test. Scratch directories and
// file helpers come from the test harness.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "param_catalog.h"

// Tape `index` of `list`; a test fails when there is none.
inline TapeEntry Tape(const TapeList& list, int index) {
  bool held = index >= 0 && static_cast<std::size_t>(index) < list.tapes.size();
  EXPECT_TRUE(held) << "tape " << index;
  return held ? list.tapes[static_cast<std::size_t>(index)] : TapeEntry{};
}

inline int TapeCount(const TapeList& list) {
  return static_cast<int>(list.tapes.size());
}

// Every test starts from the static catalogue, an empty record and an empty tape list.
class VnFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetVnFileState(); }
  void TearDown() override { ResetVnFileState(); }
  ParamItem& Row(int index) { return g_rcInfo.pParams[index]; }
};
