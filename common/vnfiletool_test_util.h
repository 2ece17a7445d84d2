// The fixture of the vnfiletool tests: a fresh catalogue for every test. Scratch directories and
// file helpers come from the test harness.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "param_catalog.h"

// Tape `index` of `list`, read back; a test fails when it cannot be.
inline TapeEntry Tape(const TapeList& list, int index) {
  TapeEntry tape{};
  EXPECT_TRUE(GetTape(list, index, &tape)) << "tape " << index;
  return tape;
}

// Every test starts from the static catalogue, an empty record and an empty tape list.
class VnFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetVnFileState(); }
  void TearDown() override { ResetVnFileState(); }
  ParamItem& Row(int index) { return g_rcInfo.pParams[index]; }
};
