#include "label_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// One line through every reader: the name each takes, or "-" for no entry.
TEST(ReadLabelEntry, EachToolReadsTheSameLineItsOwnWay) {
  struct Case {
    std::string text;
    const char* printSettingsTool;
    const char* labelTool;
    const char* labelAdm;
  } cases[] = {
      {"VnL054C01A00000/hello", "hello", "hello", "hello"},
      // No "/": the label tool looks at no separator (its paper information lookup).
      {"VnL054C01A00000:hello", "-", "hello", "-"},
      // Cut short: the print settings tool lists what there is, the others want the whole name.
      {"VnL054C01A00000/hel", "hel", "-", "-"},
      {"VnL054C01A00000/", "", "-", "-"},
      {"VnL054C01A00000", "-", "-", "-"},
      // Longer than the identifier says: each takes as many bytes as it says.
      {"VnL054C01A00000/hello:\t215\t191", "hello", "hello", "hello"},
      // A name of no bytes, which only vnlabeladm refuses.
      {"VnL004C01A00000/", "", "", "-"},
      // The identifier at the first "VnL", wherever it stands.
      {"#x VnL024C01A00000/ab", "ab", "ab", "ab"},
      {"VnLzz4C01A00000/ab VnL024C01A00000/ab", "-", "-", "-"},
      {"VnL644C01A00000/x", "-", "-", "-"},  // 100 bytes
      {"VnL05", "-", "-", "-"},
      // A NUL byte ends the line's text.
      {"VnL054C01A00000/he\0llo"s, "he", "-", "-"},
      {"no entry", "-", "-", "-"},
  };
  auto read = [](const std::string& text, EntryReader reader) {
    std::optional<LabelEntryView> entry = ReadLabelEntry(text, reader);
    if (!entry)
      return std::string("-");
    EXPECT_EQ(15u, entry->id.size()) << text;
    EXPECT_EQ(0u, entry->id.find("VnL")) << text;
    return std::string(entry->name);
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.printSettingsTool, read(c.text, EntryReader::kPrintSettingsTool)) << c.text;
    EXPECT_EQ(c.labelTool, read(c.text, EntryReader::kLabelTool)) << c.text;
    EXPECT_EQ(c.labelAdm, read(c.text, EntryReader::kLabelAdm)) << c.text;
  }
}

// An empty name is still a view into the line, right behind the slash, as callers that measure
// positions from it expect.
TEST(ReadLabelEntry, AnEmptyNameStandsBehindTheSlash) {
  const std::string_view line = "x VnL0C6401A3F1B2/";
  const std::optional<LabelEntryView> entry = ReadLabelEntry(line, EntryReader::kPrintSettingsTool);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name.size(), 0u);
  EXPECT_EQ(entry->name.data(), line.data() + line.size());
}

}  // namespace
