#include "format_file.h"

#include <gtest/gtest.h>

namespace {

std::string Parse(const std::string& text, std::vector<DeclaredFormat>* formats = nullptr) {
  std::vector<DeclaredFormat> local;
  std::string err;
  bool ok = ParseFormatFile(text, formats ? formats : &local, &err);
  EXPECT_EQ(ok, err.empty()) << err;
  return err;
}

TEST(ParseFormatFile, ReadsEveryKeyAsTheLabelToolsOptions) {
  std::vector<DeclaredFormat> formats;
  ASSERT_EQ("", Parse(R"([
    {"name": "Shelf labels", "width": 62.5, "length": 100, "gap": 3, "top": 1.5, "bottom": 1.25,
     "left": 1.5, "right": 2, "type": "marks", "mark": 3.5, "mark_offset": 2, "energy": 0},
    {"name": "Tape", "width": 58, "length": 12}
  ])",
                      &formats));
  ASSERT_EQ(2u, formats.size());
  const DeclaredFormat& a = formats[0];
  EXPECT_EQ("Shelf labels", a.request.labelName);
  EXPECT_EQ(62, a.request.widthMm);
  EXPECT_EQ(100, a.request.lengthMm);
  EXPECT_EQ(kMediaWithMarks, a.request.mediaType);
  EXPECT_TRUE(a.energyGiven);
  EXPECT_EQ(0, a.request.energyRank);
  EXPECT_DOUBLE_EQ(62.5, a.geometry.width);
  EXPECT_DOUBLE_EQ(3, a.geometry.gap);
  EXPECT_DOUBLE_EQ(1.5, a.geometry.topMargin);
  EXPECT_DOUBLE_EQ(1.25, a.geometry.bottomMargin);
  EXPECT_DOUBLE_EQ(1.5, a.geometry.leftMargin);
  EXPECT_DOUBLE_EQ(2, a.geometry.rightMargin);
  EXPECT_DOUBLE_EQ(3.5, a.geometry.mark);
  EXPECT_DOUBLE_EQ(2, a.geometry.markOffset);
  EXPECT_DOUBLE_EQ(203, a.geometry.resolution);
  EXPECT_DOUBLE_EQ(832, a.geometry.headWidth);
  // Missing margins, gap, type and energy are what the label tool takes when they are not given.
  const DeclaredFormat& b = formats[1];
  EXPECT_EQ(kContinuousTape, b.request.mediaType);
  EXPECT_FALSE(b.energyGiven);
  EXPECT_DOUBLE_EQ(0, b.geometry.gap + b.geometry.topMargin + b.geometry.bottomMargin +
                          b.geometry.leftMargin + b.geometry.rightMargin);
  EXPECT_EQ("", Parse("[]"));
}

TEST(ParseFormatFile, NamesTheEntryAndTheReason) {
  const std::string ok = R"({"name": "A", "width": 30, "length": 30})";
  struct Case {
    std::string text;
    std::string err;
  } cases[] = {
      {"{}", "not a JSON array of label formats"},
      {"[1,", "not JSON: "},
      {R"([{"name": "A", "width": 1e400, "length": 30}])", "not JSON: "},
      {"[" + ok + ", 7]", "entry 1: not an object"},
      {R"([{"width": 30, "length": 30}])", "entry 0: no name"},
      {R"([{"name": "A", "length": 30}])", "entry 0 (\"A\"): no width"},
      {R"([{"name": 5, "width": 30, "length": 30}])", "entry 0: name must be a string"},
      {R"([{"name": "", "width": 30, "length": 30}])", "entry 0 (\"\"): the name is empty"},
      {R"([{"name": "a/b", "width": 30, "length": 30}])",
       "entry 0 (\"a/b\"): the name contains \"/\""},
      {R"([{"name": "a\nb", "width": 30, "length": 30}])", "the name contains a control character"},
      {"[{\"name\": \"" + std::string(100, 'x') + "\", \"width\": 30, \"length\": 30}]",
       "the name is longer than 99 bytes"},
      {R"([{"name": "A", "width": 30, "length": 30, "widht": 3}])",
       "entry 0 (\"A\"): unknown key \"widht\""},
      {R"([{"name": "A", "width": "30", "length": 30}])", "width must be a number of millimetres"},
      {R"([{"name": "A", "width": 0.5, "length": 30}])", "width must be at least 1 mm"},
      {R"([{"name": "A", "width": 30, "length": 30, "gap": -0.1}])", "gap must not be negative"},
      {R"([{"name": "A", "width": 30, "length": 30, "type": "diecut"}])",
       "type must be \"continuous\", \"die-cut\" or \"marks\""},
      {R"([{"name": "A", "width": 30, "length": 30, "type": 1}])", "type must be"},
      {R"([{"name": "A", "width": 30, "length": 30, "energy": 1.5}])",
       "energy must be a whole number"},
      {R"([{"name": "A", "width": 30, "length": 30, "energy": -1}])",
       "energy must be a whole number"},
      {R"([{"name": "A", "width": 30, "length": 30, "type": "marks", "mark": 3}])",
       "type \"marks\" needs mark and mark_offset"},
      {R"([{"name": "A", "width": 30, "length": 11.9}])", "at least 12 mm for continuous tape"},
      {R"([{"name": "A", "width": 30, "length": 6.3, "type": "die-cut"}])", "at least 6.4 mm"},
      {R"([{"name": "A", "width": 110, "length": 30, "left": 2.9, "right": 3}])",
       "left and right margins must be 2.9 mm to 55.0 mm"},
      {"[" + ok + ", " + ok + "]", "entry 1 (\"A\"): the name is already that of entry 0"},
      {"[" + ok + R"(, {"name": "B", "width": 30, "width": 40, "length": 30}])",
       "entry 1 (\"B\"): width is given twice"},
  };
  for (const Case& c : cases) {
    std::string err = Parse(c.text);
    EXPECT_NE(std::string::npos, err.find(c.err)) << c.text << "\n  gives: " << err;
  }
  // Widths, lengths and margins the label tool takes are taken.
  EXPECT_EQ("", Parse(R"([{"name": "A", "width": 110, "length": 12, "left": 3, "right": 3},
                          {"name": "B", "width": 30, "length": 6.4, "type": "die-cut"},
                          {"name": "C", "width": 1, "length": 12, "gap": 0, "energy": 255},
                          {"name": ")" +
                      std::string(99, 'x') + R"(", "width": 30, "length": 12}])"));
}

}  // namespace
