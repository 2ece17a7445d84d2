#include "format_file.h"

#include <gtest/gtest.h>

namespace {

// Leave `formats` out when only the reason matters; the result then goes to a local vector and is
// dropped.
std::string Parse(const std::string& text, std::vector<DeclaredFormat>* formats = nullptr) {
  std::vector<DeclaredFormat> local;
  std::string err;
  bool ok = ParseFormatFile(text, formats ? formats : &local, &err);
  // Success must leave the reason empty and failure must fill it, and this one comparison catches
  // a slip either way.
  EXPECT_EQ(ok, err.empty()) << err;
  return err;
}

TEST(ParseFormatFile, ReadsEveryKeyAsTheLabelToolsOptions) {
  std::vector<DeclaredFormat> formats;
  ASSERT_EQ("", Parse(R"([
    {"name": "Shelf labels", "width": 62.5, "length": 100, "top": 1.5, "bottom": 1.25,
     "left": 1.5, "right": 2, "type": "marks", "mark": 3.5, "mark_offset": 2, "energy": 0},
    {"name": "Tape", "width": 58, "length": 12},
    {"name": "Die-cut", "width": 50, "length": 30, "gap": 3, "type": "die-cut"}
  ])",
                      &formats));
  ASSERT_EQ(3u, formats.size());
  const DeclaredFormat& a = formats[0];
  EXPECT_EQ("Shelf labels", a.request.labelName);
  EXPECT_EQ(62, a.request.widthMm);
  EXPECT_EQ(100, a.request.lengthMm);
  EXPECT_EQ(kMediaWithMarks, a.request.mediaType);
  EXPECT_TRUE(a.energyGiven);
  EXPECT_EQ(0, a.request.energyRank);
  EXPECT_DOUBLE_EQ(62.5, a.geometry.width);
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
  EXPECT_EQ(kDieCutLabel, formats[2].request.mediaType);
  EXPECT_DOUBLE_EQ(3, formats[2].geometry.gap);
  EXPECT_EQ("", Parse("[]"));
}

TEST(ParseFormatFile, NamesTheEntryAndTheReason) {
  const std::string ok = R"({"name": "A", "width": 30, "length": 30})";
  struct Case {
    std::string text;
    std::string err;
  } cases[] = {
      {"{}", "not a JSON array of label formats"},
      {"[1,", "not JSON: line 1, column 4: unexpected end of input"},
      {"[\n  {\"name\": A}]", "not JSON: line 2, column 12: invalid literal"},
      {R"([{"name": "A", "width": 1e400, "length": 30}])",
       "not JSON: line 1, column 25: the number 1e400 is too large"},
      {"[" + ok + ", 7]", "entry 2: not an object"},
      {R"([{"width": 30, "length": 30}])", "entry 1: no name"},
      {R"([{"name": "A", "length": 30}])", "entry 1 (\"A\"): no width"},
      {R"([{"name": 5, "width": 30, "length": 30}])", "entry 1: name must be a string"},
      {R"([{"name": "", "width": 30, "length": 30}])", "entry 1 (\"\"): the name is empty"},
      {R"([{"name": "a/b", "width": 30, "length": 30}])",
       "entry 1 (\"a/b\"): the name contains \"/\""},
      {R"([{"name": "a\nb", "width": 30, "length": 30}])", "the name contains a control character"},
      {"[{\"name\": \"" + std::string(100, 'x') + "\", \"width\": 30, \"length\": 30}]",
       "the name is longer than 99 bytes"},
      {R"([{"name": "A", "width": 30, "length": 30, "widht": 3}])",
       "entry 1 (\"A\"): unknown key \"widht\""},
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
      {"[" + ok + ", " + ok + "]", "entry 2 (\"A\"): the name is already that of entry 1"},
      {"[" + ok + R"(, {"name": "B", "width": 30, "width": 40, "length": 30}])",
       "entry 2 (\"B\"): width is given twice"},
  };
  for (const Case& c : cases) {
    std::string err = Parse(c.text);
    EXPECT_NE(std::string::npos, err.find(c.err)) << c.text << "\n  gives: " << err;
    // The reader's own words, not the library's tags.
    EXPECT_EQ(std::string::npos, err.find("[json.")) << err;
  }
  // Widths, lengths and margins the label tool takes are taken.
  EXPECT_EQ("", Parse(R"([{"name": "A", "width": 110, "length": 12, "left": 3, "right": 3},
                          {"name": "B", "width": 30, "length": 6.4, "type": "die-cut"},
                          {"name": "C", "width": 1, "length": 12, "gap": 0, "energy": 255},
                          {"name": ")" +
                      std::string(80, 'x') + R"(", "width": 30, "length": 12}])"));
}

// Every numeric key at 0, at its limits, one step past them, negative, fractional, far out and
// at 1e308, in a die-cut label of 50 x 30 mm; "" when the entry is taken.
TEST(ParseFormatFile, EveryNumericKeyAtAndPastItsLimits) {
  const std::string whole = "must be a whole number of at least 0";
  struct Case {
    std::string keys;  // replace or add to the base entry's
    std::string err;
  } cases[] = {
      {"", ""},
      // width: at least 1 mm; the record holds its whole millimetres in one byte.
      {R"("width": 0)", "width must be at least 1 mm"},
      {R"("width": 0.9)", "width must be at least 1 mm"},
      {R"("width": 1)", ""},
      {R"("width": -1)", "width must be at least 1 mm"},
      {R"("width": 30.5)", ""},
      {R"("width": 255.9, "left": 76, "right": 76)", ""},
      {R"("width": 256, "left": 76, "right": 76)", "width must be less than 256 mm"},
      {R"("width": 99999999999)", "width must be less than 256 mm"},
      {R"("width": 1e308)", "width must be less than 256 mm"},
      // length: at least 6.4 mm (12 for tape), at most 8199 mm for every media type.
      {R"("length": 0)", "length must be at least 1 mm"},
      {R"("length": -1)", "length must be at least 1 mm"},
      {R"("length": 6.4)", ""},
      {R"("length": 6.3)", "length must be at least 6.4 mm"},
      {R"("length": 30.5)", ""},
      {R"("length": 8199)", ""},
      {R"("length": 8199.01)", "length must be at most 8199 mm"},
      {R"("length": 8200, "type": "continuous")", "length must be at most 8199 mm"},
      {R"("length": 70000, "type": "continuous")", "length must be at most 8199 mm"},
      {R"("length": 1e308)", "length must be at most 8199 mm"},
      // gap: part of the label pitch except for tape and media with marks.
      {R"("gap": 0)", ""},
      {R"("gap": -0.1)", "gap must not be negative"},
      {R"("gap": 2.5)", ""},
      {R"("gap": 8169)", ""},
      {R"("gap": 8169.01)", "length and gap together must be at most 8199 mm"},
      {R"("gap": 8199, "type": "continuous")", ""},
      // Media with marks keep no gap: one declared would be dropped without a word.
      {R"("gap": 0, "type": "marks", "mark": 1, "mark_offset": 1)", ""},
      {R"("gap": 3, "type": "marks", "mark": 1, "mark_offset": 1)",
       "gap must be left out for media with marks, which keep no gap"},
      {R"("gap": 8199.01, "type": "continuous")", "gap must be at most 8199 mm"},
      {R"("gap": 1e308)", "gap must be at most 8199 mm"},
      // top and bottom: together less than the whole millimetres of the length, a dot left.
      {R"("top": 0, "bottom": 0)", ""},
      {R"("top": -1)", "top must not be negative"},
      {R"("top": 29.8)", ""},
      {R"("top": 29.9)",
       "top and bottom margins together must leave at least one dot to print of the 30 mm"},
      {R"("top": 30)", "top and bottom margins together must be less than 30 mm"},
      {R"("top": 40)", "top and bottom margins together must be less than 30 mm"},
      {R"("top": 15, "bottom": 14.8)", ""},
      {R"("top": 15, "bottom": 15)", "top and bottom margins together must be less than 30 mm"},
      {R"("bottom": -0.5)", "bottom must not be negative"},
      {R"("bottom": 1e308)", "top and bottom margins together must be less than 30 mm"},
      {R"("length": 30.9, "top": 30)", "top and bottom margins together must be less than 30 mm"},
      // left and right: together less than the whole millimetres of the width, a dot left.
      {R"("left": 0, "right": 0)", ""},
      {R"("left": -1)", "left must not be negative"},
      {R"("left": 49.8)", ""},
      {R"("left": 49.9)",
       "left and right margins together must leave at least one dot to print of the 50 mm"},
      {R"("left": 50)", "left and right margins together must be less than 50 mm"},
      {R"("left": 60)", "left and right margins together must be less than 50 mm"},
      {R"("left": 25, "right": 24.8)", ""},
      {R"("right": -2)", "right must not be negative"},
      {R"("right": 1e308)", "left and right margins together must be less than 50 mm"},
      {R"("width": 110, "left": 1e308)",
       "left and right margins must be 2.9 mm to 55.0 mm for a label this wide"},
      {R"("width": 110.5, "left": 55.2, "right": 55.2)",
       "left and right margins together must be less than 110 mm"},
      // energy: a whole number of at least 0, one byte of the record.
      {R"("energy": 0)", ""},
      {R"("energy": 255)", ""},
      {R"("energy": 256)", "energy must be at most 255"},
      {R"("energy": -1)", "energy " + whole},
      {R"("energy": 1.5)", "energy " + whole},
      {R"("energy": 99999999999)", "energy must be at most 255"},
      {R"("energy": 1e308)", "energy must be at most 255"},
      {R"("energy": "11")", "energy " + whole},
      // mark and mark_offset: distances in dots in the record of media with marks.
      {R"("mark": 0, "mark_offset": 0)", ""},
      {R"("mark": -1)", "mark must not be negative"},
      {R"("type": "marks", "mark": 8199, "mark_offset": 8199)", ""},
      {R"("type": "marks", "mark": 8199.01, "mark_offset": 0)", "mark must be at most 8199 mm"},
      {R"("type": "marks", "mark": 0, "mark_offset": 8199.01)",
       "mark_offset must be at most 8199 mm"},
      {R"("mark": 1e308)", "mark must be at most 8199 mm"},
      {R"("mark_offset": -1)", "mark_offset must not be negative"},
      {R"("mark_offset": 99999999999)", "mark_offset must be at most 8199 mm"},
  };
  for (const Case& c : cases) {
    // The case's keys, and the base entry's where the case gives none of the same name.
    std::string entry = R"({"name": "L")";
    std::string base[][2] = {{"width", "50"}, {"length", "30"}, {"type", "\"die-cut\""}};
    for (const auto& key : base) {
      if (c.keys.find("\"" + key[0] + "\"") == std::string::npos)
        entry += ", \"" + key[0] + "\": " + key[1];
    }
    if (!c.keys.empty())
      entry += ", " + c.keys;
    entry += "}";
    const std::string err = Parse("[" + entry + "]");
    if (c.err.empty())
      EXPECT_EQ("", err) << entry;
    else
      EXPECT_EQ("entry 1 (\"L\"): " + c.err, err) << entry;
  }
}

}  // namespace
