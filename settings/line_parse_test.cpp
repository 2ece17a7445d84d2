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

TEST(FindTapeEntryTest, TakesTheEntryAtTheFirstIdentifier) {
  struct Case {
    const char* text;
    bool found;
    const char* name;
    const char* id;
  } cases[] = {
      {"VnL0C6401A3F1B2/Shelf labels", true, "Shelf labels", "VnL0C6401A3F1B2"},
      {"#junk VnL05000003F1B2/Shelf labels", true, "Shelf", "VnL05000003F1B2"},
      {"VnL0C6401A3F1B2/Shelf", true, "Shelf", "VnL0C6401A3F1B2"},  // the line ends early
      {"VnL006401A3F1B2/x", true, "", "VnL006401A3F1B2"},
      {"VnL636401A3F1B2/n", true, "n", "VnL636401A3F1B2"},     // 99
      {"VnL646401A3F1B2/n", false, "", ""},                    // 100
      {"VnLzz6401A3F1B2/n VnL016401A3F1B2/m", false, "", ""},  // only the first counts
      {"VnL0C6401A3F1B2:Shelf", false, "", ""},
      {"VnL0C6401A3F1B2", false, "", ""},
      {"VnL0C", false, "", ""},
      {"no entry", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string_view name;
    std::string_view id;
    EXPECT_EQ(FindTapeEntry(c.text, &name, &id), c.found) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(id, c.id) << c.text;
  }
}

}  // namespace
