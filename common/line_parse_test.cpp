/*
 * Checks the steps that turn a raw driver-file line into its text, a key and value, or a label
 * entry, mostly through tables of inputs and expected results.
 */
#include "line_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vnfiletool_test_util.h"

namespace {

TEST(LineTextTest, EndsAtTheNewlineOrANulByte) {
  EXPECT_EQ(LineText("plain\n"), "plain");
  EXPECT_EQ(LineText("last"), "last");
  EXPECT_EQ(LineText("x\r\n"), "x\r");  // a carriage return is an ordinary character
  // The count of 4 carries the bytes behind the NUL into the view, so the cut is made by LineText
  // and not by the literal.
  EXPECT_EQ(LineText(std::string_view("y\0z\n", 4)), "y");
  EXPECT_EQ(LineText(std::string(5000, 'a') + "\n"), std::string(5000, 'a'));
}

TEST(EraseSpaceTest, RemovesBlanksAndTabsOnly) {
  // EraseSpace edits in place, so it needs a writable array and not a string literal.
  char text[] = " [ Selection\tItem ] \r";
  EXPECT_STREQ(EraseSpace(text), "[SelectionItem]\r");
  char empty[] = " \t ";
  EXPECT_STREQ(EraseSpace(empty), "");
}

TEST(ParamSearchTest, SplitsAtTheFirstEquals) {
  // The expected rows 0, 16 and 17 are positions in the shared g_rcInfo table, which therefore has
  // to be in its starting state.
  ResetVnFileState();
  struct Case {
    const char* line;
    int result;
    const char* value;
  } cases[] = {
      {"Copies=1", 0, "1"},
      {"MediaSize=a=b", 16, "a=b"},
      {"Collate=", 17, ""},
      {"copies=1", -1, "1"},
      {"=5", -1, "5"},
      {"Copies", -2, "untouched"},
  };
  for (const Case& c : cases) {
    // The preset tells two failures apart: an unknown key still stores its value, a line without
    // "=" stores nothing.
    std::string value = "untouched";
    EXPECT_EQ(ParamSearch(c.line, &value), c.result) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
}

// The two digits after "VnL" limit the name: 05 cuts "Shelf labels" to "Shelf", while 0C allows 12
// bytes and takes what the line has.
TEST(GetLabelNameIdTest, ParsesLabelEntries) {
  struct Case {
    const char* text;
    int result;
    const char* name;
    const char* id;
  } cases[] = {
      {"VnL0C6401A3F1B2/Shelf labels", 1, "Shelf labels", "VnL0C6401A3F1B2"},
      {"#junk VnL05000003F1B2/Shelf labels\n", 1, "Shelf", "VnL05000003F1B2"},
      {"VnL0C6401A3F1B2/Shelf", 1, "Shelf", "VnL0C6401A3F1B2"},  // the line ends early
      {"VnL006401A3F1B2/x", 1, "", "VnL006401A3F1B2"},
      {"VnL636401A3F1B2/n", 1, "n", "VnL636401A3F1B2"},          // 99
      {"VnL646401A3F1B2/n", 0, "", ""},                          // 100
      {"VnLzz6401A3F1B2/n", 0, "", ""},
      {"VnL0C6401A3F1B2:Shelf", 0, "", ""},
      {"VnL0C6401A3F1B2", 0, "", ""},
      {"VnL0C", 0, "", ""},
      {"no entry", 0, "", ""},
      {"", -1, "", ""},
  };
  for (const Case& c : cases) {
    // Both buffers start empty, so the cases without an entry also show that nothing was written.
    char name[kLabelNameBufferSize] = "";
    char id[kLabelIdBufferSize] = "";
    EXPECT_EQ(GetLabel_name_id(c.text, name, id), c.result) << c.text;
    EXPECT_STREQ(name, c.name) << c.text;
    EXPECT_STREQ(id, c.id) << c.text;
  }
}

}  // namespace
