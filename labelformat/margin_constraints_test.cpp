/*
 * Checks which margins are forbidden for a size, and the exact text of a constraint line,
 * including a line end chosen by the caller.
 */
#include "margin_constraints.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TEST(MarginConstraints, FirstForbiddenMarginIsHalfTheSizeAtLeastThree) {
  struct Case {
    int size;
    int first;  // 0: none
  };
  // Size 60 gives (60 + 1) / 2 = 30, the last choice alone; 61 gives 31, past the limit, so none;
  // 4 gives 2, which is raised to 3.
  for (Case c : {Case{10, 5}, Case{4, 3}, Case{6, 3}, Case{7, 4}, Case{-9, 3}, Case{59, 30},
                 Case{60, 30}, Case{61, 0}, Case{500, 0}, Case{2147483647, 0}}) {
    SCOPED_TRACE(c.size);
    std::vector<int> expected;
    if (c.first) {
      expected.resize(kLargestMarginChoice - c.first + 1);
      std::iota(expected.begin(), expected.end(), c.first);
    }
    EXPECT_EQ(ForbiddenMargins(c.size), expected);
  }
}

TEST(MarginConstraints, LineFormat) {
  EXPECT_EQ(MarginConstraintLine("VnL0C6401A3F1B2", 5),
            "*UIConstraints:\t*VnMargin 5\t*PageSize VnL0C6401A3F1B2\n");
  EXPECT_EQ(MarginConstraintLine("X", 30, "\r\n"),
            "*UIConstraints:\t*VnMargin 30\t*PageSize X\r\n");
}

}  // namespace
