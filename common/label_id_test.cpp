#include "label_id.h"

#include <gtest/gtest.h>

TEST(MakeLabelId, FillsEveryFieldToItsWidth) {
  // 12 gives 0C, 100 gives 64, 26 gives 01A, the seconds 0x13 keep 3, and 61874 gives F1B2.
  EXPECT_EQ("VnL0C6401A3F1B2", MakeLabelId(12, 100, 26, {0x13, 61874}));
  // Width and length keep their low 8 and 12 bits, the time its low 4 and 16 bits.
  EXPECT_EQ("VnL012C388F0000", MakeLabelId(1, 300, 5000, {0x1F, 0x10000}));
  EXPECT_EQ("VnL6300000E423F", MakeLabelId(99, 0, 0, {14, 999999 & 0xFFFF}));
}

TEST(LabelIdNameLength, ReadsTwoHexDigitsUpToNinetyNine) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"VnL0C6401A3F1B2/Shelf", 12},
      {"VnL63", 99},
      {"VnL64", -1},
      {"VnL0c", 12},
      {"VnL00", 0},
      {"VnLG1", -1},
      {"VnL 5", -1},
      {"VnL-1", -1},
      {"VnL1", -1},
      {"", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, LabelIdNameLength(c.text)) << c.text;
}

TEST(LabelIdSizeFields, GiveBackWhatMakeLabelIdRecorded) {
  const std::string id = MakeLabelId(12, 100, 2600, {3, 4});
  EXPECT_EQ(LabelIdWidthMm(id), 100);
  EXPECT_EQ(LabelIdLengthMm(id), 2600);
  EXPECT_EQ(LabelIdWidthMm("VnL0C"), -1);
  EXPECT_EQ(LabelIdLengthMm("VnL0C64x"), -1);
  EXPECT_EQ(LabelIdLengthMm("VnL0C64G0A"), -1);
}
