#include "line_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vnfiletool_test_util.h"

namespace {

TEST(LineTextTest, EndsAtTheNewlineOrANulByte) {
  EXPECT_EQ(LineText("plain\n"), "plain");
  EXPECT_EQ(LineText("last"), "last");
  EXPECT_EQ(LineText("x\r\n"), "x");  // a line end written on another system
  EXPECT_EQ(LineText("x\r"), "x\r");  // elsewhere a carriage return is an ordinary character
  EXPECT_EQ(LineText("x\r\r\n"), "x\r");
  EXPECT_EQ(LineText(std::string_view("x\r\0\n", 4)), "x\r");
  EXPECT_EQ(LineText(std::string_view("y\0z\n", 4)), "y");
  EXPECT_EQ(LineText(std::string(5000, 'a') + "\n"), std::string(5000, 'a'));
}

TEST(EraseSpaceTest, RemovesBlanksAndTabsOnly) {
  char text[] = " [ Selection\tItem ] \r";
  EXPECT_STREQ(EraseSpace(text), "[SelectionItem]\r");
  char empty[] = " \t ";
  EXPECT_STREQ(EraseSpace(empty), "");
}

// The value is copied before the key is looked up, so "copies=1" still delivers "1" along with -1.
// Only a line without "=" leaves the string untouched.
TEST(ParamSearchTest, SplitsAtTheFirstEquals) {
  ResetVnFileState();
  struct Case {
    const char* line;
    int result;
    const char* value;
  } cases[] = {
      {"Copies=1", 0, "1"}, {"MediaSize=a=b", 16, "a=b"},
      {"Collate=", 17, ""}, {"copies=1", -1, "1"},
      {"=5", -1, "5"},      {"Copies", -1, "untouched"},
  };
  for (const Case& c : cases) {
    std::string value = "untouched";
    EXPECT_EQ(ParamSearch(c.line, &value), c.result) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
}

}  // namespace
