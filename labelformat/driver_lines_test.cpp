#include "driver_lines.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ("VnL051E01E3F1B2:\t4.25\t8.50\t82.20\t76.54\n", ImagingAreaLine(id, g));
  EXPECT_EQ("VnL051E01E3F1B2:\t86.46\t85.04\n", PaperDimensionLine(id, g));
}

}  // namespace
