#include "driver_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// "Shelf": 30 x 30 whole millimetres, `width` wide, margins of 1.5 mm across and 3 mm along.
struct Shelf {
  LabelRequest request;
  LabelGeometry geometry;

  explicit Shelf(double width) {
    request.labelName = "Shelf";
    request.widthMm = request.lengthMm = 30;
    geometry.width = width;
    geometry.length = 30;
    geometry.topMargin = geometry.bottomMargin = 3;
    geometry.leftMargin = geometry.rightMargin = 1.5;
  }
};

TEST(AddLabelLines, UsageExample) {
  const std::string id = "VnL051E01E3F1B2";
  const Shelf shelf(30);
  const LabelRequest& r = shelf.request;
  const LabelGeometry& g = shelf.geometry;
  EXPECT_EQ("VnL051E01E3F1B2/Shelf\n", LabelEntryLine(id, r));
  // 215.8 and 191.8 dots are truncated.
  EXPECT_EQ("VnL051E01E3F1B2/Shelf:\t215\t191\n", PaperInfoLine(id, r, g));
  EXPECT_EQ("VnL051E01E3F1B2:\t4.25\t8.50\t80.79\t76.54\n", ImagingAreaLine(id, g));
  EXPECT_EQ("VnL051E01E3F1B2:\t85.04\t85.04\n", PaperDimensionLine(id, g));
}

TEST(AddLabelLines, WholeMillimetresOnlyInThePaperInformation) {
  const std::string id = "VnL051E01E3F1B2";
  const Shelf shelf(30.5);
  const LabelRequest& r = shelf.request;
  const LabelGeometry& g = shelf.geometry;
  EXPECT_EQ("VnL051E01E3F1B2/Shelf:\t215\t191\n", PaperInfoLine(id, r, g));
  // The right edge moves to 30.5 - 1.5 = 29 mm, or 82.20 points, while the dots above still come
  // from 30 mm.
  EXPECT_EQ("VnL051E01E3F1B2:\t4.25\t8.50\t82.20\t76.54\n", ImagingAreaLine(id, g));
  EXPECT_EQ("VnL051E01E3F1B2:\t86.46\t85.04\n", PaperDimensionLine(id, g));
}

// What strtod alone reads of a table line's numbers, each as it rounds them.
std::vector<double> StrtodNumbers(const std::string& text) {
  std::vector<double> numbers;
  const char* at = text.c_str();
  for (;;) {
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    if (end == at)
      return numbers;
    numbers.push_back(value);
    at = end;
  }
}

void ExpectNumbersAsStrtod(const std::string& text) {
  TaggedLine line;
  line.numberText = text;
  const std::vector<double> got = TableNumbers(line);
  const std::vector<double> expected = StrtodNumbers(text);
  ASSERT_EQ(expected.size(), got.size()) << text;
  // Bit for bit: a sign of zero or a NaN counts.
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(0, std::memcmp(&expected[i], &got[i], sizeof(double)))
        << text << " number " << i << ": " << got[i] << " for " << expected[i];
}

TEST(TableNumbers, ReadAsStrtodReadsThem) {
  for (const char* text : {"\t56.69\t34.02\n", "0.1 0.2 0.3", "-0 -.5 5. 1.2.3", "\v\f\r8\t-12.75",
                           "123456789012345 1234567890123456 0.000000000000001 9007199254740993",
                           "1.5e3 2", "1E-2 3", "0x1A 7", "+2 3", "inf 1", "nan", "1e 4", "- 5",
                           ". 5", "", "\t\n", "3 x 4", "00000000000000000000001.5"})
    ExpectNumbersAsStrtod(text);
}

TEST(TableNumbers, EveryHundredthOfAPointRoundsAsStrtod) {
  // The paper-dimension lines' numbers: points with two decimals, beyond the longest label.
  char text[32];
  for (int hundredths = 0; hundredths <= 300000; ++hundredths) {
    std::snprintf(text, sizeof text, "%d.%02d\t", hundredths / 100, hundredths % 100);
    ExpectNumbersAsStrtod(text);
  }
}

}  // namespace
