/*
 * Checks that a clash leads to another clock reading and that a clock which stands still ends in
 * an error.
 */
#include "new_label_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

TEST(NewLabelId, ReadsTheClockAgainOnAClash) {
  LabelRequest r;
  r.labelName = "Shelf labels";
  r.widthMm = 100;
  r.lengthMm = 26;
  // Hands out the times in turn, then keeps giving the last one.
  auto clock = [](std::vector<LabelTime> times) {
    return [times, read = std::size_t{0}]() mutable {
      // Needs at least one time: with an empty list, size() - 1 would wrap around.
      return times[std::min(read++, times.size() - 1)];
    };
  };
  std::set<std::string> used = {"VnL0C6401A3F1B2", "VnL0C6401A3F1B3"};
  // The first two times produce the identifiers in use, so the third is taken.
  EXPECT_EQ("VnL0C6401A4F1B2", NewLabelId(r, used, clock({{3, 61874}, {3, 61875}, {4, 61874}})));
  EXPECT_EQ("VnL0C6401A3F1B2", NewLabelId(r, {}, clock({{3, 61874}})));
  // Cleared so that EEXIST below can only come from this call.
  errno = 0;
  EXPECT_EQ("", NewLabelId(r, used, clock({{3, 61874}})));
  EXPECT_EQ(EEXIST, errno);
}

}  // namespace
