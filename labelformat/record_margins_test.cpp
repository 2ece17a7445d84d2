#include "record_margins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "label_units.h"

namespace {

// With the left margin of the imaging-area line, the margins a record gives back build the same
// record. Without it, where printing starts on the head is all the record says of the left
// margin (in steps of two dots): the one given back starts printing there too, within those two
// dots of the one the label tool was given.
TEST(MarginsOfRecord, BuildTheRecordAgain) {
  int checked = 0;
  for (double width : {25.4, 62.5, 101.6, 110.0}) {
    for (double left : {0.0, 0.3, 2.05, 3.5}) {
      for (double right : {0.0, 1.15, 3.0}) {
        LabelGeometry g;
        g.width = width;
        g.length = 50;
        g.leftMargin = width > 104 ? left + 3 : left;
        g.rightMargin = width > 104 ? right + 3 : right;
        g.topMargin = 1.07;
        g.bottomMargin = 2.5;
        g.resolution = kPrinterResolution;
        g.headWidth = kPrinterHeadWidthDots;
        MediaRecord record;
        BuildMediaRecord(record, g, kDieCutLabel, 0, false, 0, 0);
        const MediaFields fields = DecodeMediaRecord(record);
        for (std::optional<double> areaLeft :
             {std::optional<double>(), std::optional<double>(g.leftMargin)}) {
          const RecordMargins m = MarginsOfRecord(fields, width, 50, areaLeft);
          LabelGeometry again = g;
          again.leftMargin = m.left;
          again.rightMargin = m.right;
          again.topMargin = m.top;
          again.bottomMargin = m.bottom;
          MediaRecord rebuilt;
          BuildMediaRecord(rebuilt, again, kDieCutLabel, 0, false, 0, 0);
          const std::string what = std::to_string(width) + " " + std::to_string(g.leftMargin) +
                                   " " + std::to_string(g.rightMargin) + " -> " +
                                   std::to_string(m.left) + " " + std::to_string(m.right);
          if (areaLeft) {
            EXPECT_EQ(record.bytes, rebuilt.bytes) << what;
          } else {
            EXPECT_EQ(fields.printOffset, DecodeMediaRecord(rebuilt).printOffset) << what;
            EXPECT_LE(std::abs(m.left - g.leftMargin), MmOfDots(2)) << what;
          }
          EXPECT_EQ(fields.topDots, DecodeMediaRecord(rebuilt).topDots) << what;
          EXPECT_EQ(fields.bottomDots, DecodeMediaRecord(rebuilt).bottomDots) << what;
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 96);
}

}  // namespace
