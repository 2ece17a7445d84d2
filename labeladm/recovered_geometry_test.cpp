#include "recovered_geometry.h"

#include <gtest/gtest.h>

namespace {

TaggedLine Numbers(std::vector<double> numbers) {
  TaggedLine line;
  line.numbers = std::move(numbers);
  return line;
}

// The page sizes the companion wrote for formats the label tool added; the size tables hold
// the same points, from which the page size must come back exactly.
TEST(RecoverPageSize, GivesBackWhatTheCompanionWrote) {
  struct Case {
    const char* what;
    const char* id;
    std::vector<double> area, dimension;
    LabelPageSize expected;
  } cases[] = {
      {"margins on every side",
       "VnL0C3E064004FA",
       {4.25, 4.25, 171.50, 279.21},
       {175.75, 283.46},
       {"", "", 62, 100, 1.5, 1.5, 1.5, 1.5}},
      // A continuous tape has no top or bottom margin; a margin of 0 is exact too.
      {"no top or bottom margin",
       "VnL073A0145DCFC",
       {8.50, 0.00, 155.91, 56.69},
       {164.41, 56.69},
       {"", "", 58, 20, 3, 0, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<LabelPageSize> size =
        RecoverPageSize(c.id, "Tape", Numbers(c.area), Numbers(c.dimension));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->id, c.id);
    EXPECT_EQ(size->name, "Tape");
    EXPECT_EQ(size->widthMm, c.expected.widthMm);
    EXPECT_EQ(size->lengthMm, c.expected.lengthMm);
    EXPECT_DOUBLE_EQ(size->leftMm, c.expected.leftMm);
    EXPECT_DOUBLE_EQ(size->topMm, c.expected.topMm);
    EXPECT_DOUBLE_EQ(size->rightMm, c.expected.rightMm);
    EXPECT_DOUBLE_EQ(size->bottomMm, c.expected.bottomMm);
  }
}

TEST(RecoverPageSize, RefusesWhatTheTablesDoNotGiveExactly) {
  // The imageable area ends beyond the label: a negative margin.
  EXPECT_FALSE(RecoverPageSize("VnL073A0145DCFC", "Tape", Numbers({8.50, 0.00, 155.91, 60.00}),
                               Numbers({164.41, 56.69})));
  // A width whose low bits are not the identifier's.
  EXPECT_FALSE(RecoverPageSize("VnL073B0145DCFC", "Tape", Numbers({8.50, 0.00, 155.91, 56.69}),
                               Numbers({164.41, 56.69})));
}

}  // namespace
