#include "format_file_writer.h"

#include <gtest/gtest.h>

#include "label_tool_lines_test_util.h"

namespace {

DeclaredFormat Read(const std::string& entries) {
  std::vector<DeclaredFormat> formats;
  std::string error;
  EXPECT_TRUE(ParseFormatFile(entries, &formats, &error)) << error;
  return formats.empty() ? DeclaredFormat() : formats.front();
}

// An entry as the reader reads it is written back as a person writes it: keys in the README's
// order, defaults left out, numbers as short as their decimals.
TEST(FormatFileText, WritesWhatTheReaderTakesBack) {
  struct Case {
    const char* entry;
    const char* written;
  } cases[] = {
      {R"({"right": 1.5, "name": "Shelf labels", "type": "die-cut", "width": 62.0, "top": 1.5,
          "bottom": 1.5, "length": 100, "gap": 3, "left": 1.5, "energy": 11})",
       R"({
    "name": "Shelf labels",
    "width": 62,
    "length": 100,
    "gap": 3,
    "top": 1.5,
    "bottom": 1.5,
    "left": 1.5,
    "right": 1.5,
    "type": "die-cut",
    "energy": 11
  })"},
      // Continuous tape, no margins, no energy rank: what the reader assumes goes.
      {R"({"name": "Receipt", "width": 58, "length": 12, "gap": 0, "top": 0, "type": "continuous"})",
       R"({
    "name": "Receipt",
    "width": 58,
    "length": 12
  })"},
      // Marked media needs its mark and offset, even when 0; an energy rank of 0 is one.
      {R"({"name": "Marked", "width": 57.15, "length": 0.1e2, "top": 0.1, "left": 1.005,
          "type": "marks", "mark": 3.5, "mark_offset": 0, "energy": 0})",
       R"({
    "name": "Marked",
    "width": 57.15,
    "length": 10,
    "top": 0.1,
    "left": 1.005,
    "type": "marks",
    "mark": 3.5,
    "mark_offset": 0,
    "energy": 0
  })"},
      {R"({"name": "Caf\u00e9 \u2603", "width": 99.999, "length": 8199})",
       "{\n    \"name\": \"Caf\xC3\xA9 \xE2\x98\x83\",\n    \"width\": 99.999,\n"
       "    \"length\": 8199\n  }"},
  };
  for (const Case& c : cases) {
    const DeclaredFormat format = Read(std::string("[") + c.entry + "]");
    const std::string text = FormatFileText({FormatFileEntry(format)});
    EXPECT_EQ(text, std::string("[\n  ") + c.written + "\n]\n") << c.entry;
    // The written entry reads back as the same format.
    const DeclaredFormat again = Read(text);
    EXPECT_EQ(FormatFileText({FormatFileEntry(again)}), text);
  }
  EXPECT_EQ(FormatFileText({}), "[]\n");
}

TEST(FormatFileText, ANameThatIsNotUtf8CannotBeWritten) {
  DeclaredFormat format = LabelToolFormat("Caf\xE9", 62, 100, 0, 0, 0, 0, kContinuousTape);
  EXPECT_THROW(FormatFileText({FormatFileEntry(format)}), nlohmann::json::type_error);
}

}  // namespace
