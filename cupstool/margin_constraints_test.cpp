/*
 * Checks the text of MarginConstraints as a whole: how many lines a size yields, which margin
 * comes first and how each line ends.
 */
#include "margin_constraints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0, nl;
  while ((nl = text.find('\n', pos)) != std::string::npos) {
    lines.push_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  // Text after the last newline would otherwise be dropped unnoticed; for empty text both sides
  // are 0.
  EXPECT_EQ(pos, text.size()) << "last line without newline";
  return lines;
}

TEST(MarginConstraints, FirstMarginIsHalfTheSizeAtLeastThree) {
  struct Case {
    int size;
    std::size_t lines;
    int first;
  };
  // Size 10 gives (10 + 1) / 2 = 5, and 5 to 30 are 26 lines. Size -9 gives -4, raised to 3, hence
  // 28 lines.
  for (Case c : {Case{10, 26, 5}, Case{4, 28, 3}, Case{6, 28, 3}, Case{7, 27, 4}, Case{-9, 28, 3},
                 Case{59, 1, 30}, Case{60, 1, 30}}) {
    SCOPED_TRACE(c.size);
    std::vector<std::string> lines = Lines(MarginConstraints("VnL0C6401A3F1B2", c.size));
    ASSERT_EQ(lines.size(), c.lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i], "*UIConstraints:\t*VnMargin " + std::to_string(c.first + static_cast<int>(i)) +
                              "\t*PageSize VnL0C6401A3F1B2");
    }
  }
}

TEST(MarginConstraints, NothingAboveThirty) {
  // (61 + 1) / 2 = 31 is already past the last choice.
  EXPECT_EQ(MarginConstraints("X", 61), "");
  EXPECT_EQ(MarginConstraints("X", 500), "");
}

TEST(MarginConstraints, KeepsTheFilesLineEnd) {
  EXPECT_EQ(MarginConstraints("X", 60, "\r\n"), "*UIConstraints:\t*VnMargin 30\t*PageSize X\r\n");
}

}  // namespace
