#include "utf8_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayWidth, ColumnsATerminalGives) {
  const struct {
    const char* text;
    std::size_t width;
  } cases[] = {
      {"", 0},
      {"Shelf labels", 12},
      {"\xC3\x89tiquette", 9},          // É precomposed: two bytes, one column
      {"E\xCC\x81tiquette", 9},         // E and a combining acute accent
      {"\xE6\xA3\x9A\xE3\x83\xA9", 4},  // two CJK characters, two columns each
      {"\xF0\x9F\x93\xA6 box", 6},      // an emoji, wide
      {"a\xE2\x80\x8B"
       "b",
       2},              // a zero-width space between
      {"a\tb", 2},      // a control takes no column
      {"\xFF\xC3", 2},  // bytes that are no UTF-8: one column each
      {"\xE2\x82", 2},  // a sequence cut short
  };
  for (const auto& c : cases)
    EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

}  // namespace
