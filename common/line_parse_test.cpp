#include "line_parse.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "vnfiletool_test_util.h"

namespace {

// Reads a whole file through ReadLine; a read error ends the list with "<error>".
std::vector<std::string> ReadAllLines(const std::string& path) {
  UniqueFd fd(open(path.c_str(), O_RDONLY));
  LineReader reader(fd.get());
  std::vector<std::string> lines;
  char buf[kLineBufferSize];
  for (;;) {
    long got = ReadLine(buf, sizeof buf, reader);
    if (got == 0)
      return lines;
    if (got < 0) {
      lines.push_back("<error>");
      return lines;
    }
    lines.emplace_back(buf);
  }
}

TEST(ReadLineTest, TakesAtMost1023CharactersAtOnce) {
  TempDir dir;
  std::string path = dir.File("f");
  std::string longLine(2500, 'a');
  WriteFile(path, std::string(1022, 'b') + "\n" + std::string(1023, 'c') + "\n" + longLine +
                      std::string("\nx\r\ny\0z\nlast", 12));
  std::vector<std::string> expected = {
      std::string(1022, 'b'),
      std::string(1023, 'c'),
      "",  // the newline after exactly 1023 characters comes as an empty line
      std::string(1023, 'a'),
      std::string(1023, 'a'),
      std::string(454, 'a'),
      "x\r",  // a carriage return is an ordinary character
      "y",    // a NUL byte ends the text
      "last",
  };
  EXPECT_EQ(ReadAllLines(path), expected);
}

TEST(ReadLineTest, ReportsAReadErrorApartFromTheEnd) {
  TempDir dir;
  // A directory opens for reading but cannot be read.
  EXPECT_EQ(ReadAllLines(dir.path()), std::vector<std::string>{"<error>"});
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
      {"Copies=1", 0, "1"},
      {"MediaSize=a=b", 16, "a=b"},
      {"Collate=", 17, ""},
      {"copies=1", -1, "1"},
      {"=5", -1, "5"},
      {"Copies", -2, "untouched"},
  };
  for (const Case& c : cases) {
    char value[kLineBufferSize] = "untouched";
    EXPECT_EQ(ParamSearch(c.line, value, sizeof value), c.result) << c.line;
    EXPECT_STREQ(value, c.value) << c.line;
  }
}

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
    char name[kLabelNameBufferSize] = "";
    char id[kLabelIdBufferSize] = "";
    EXPECT_EQ(GetLabel_name_id(c.text, name, id), c.result) << c.text;
    EXPECT_STREQ(name, c.name) << c.text;
    EXPECT_STREQ(id, c.id) << c.text;
  }
}

}  // namespace
