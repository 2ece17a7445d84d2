#include "format_files.h"

#include <gtest/gtest.h>

#include "companion_args.h"
#include "label_tool_lines_test_util.h"

namespace {

DeclaredFormat Shelf() {
  return LabelToolFormat("Shelf labels", 62, 100, 1.5, 1.5, 1.5, 1.5, kDieCutLabel);
}

// The lines the label tool wrote for this format (the tour of the README).
TEST(ExpectedFiles, AreTheLabelToolsLines) {
  FormatFiles files = ExpectedFiles(Shelf(), "VnL0C3E06455097");
  EXPECT_EQ("VnL0C3E06455097/Shelf labels\n", files.labelEntryLine);
  // 62 - 3 = 59 mm is 471.5 dots and 100 - 3 = 97 mm is 775.2 dots, both truncated.
  EXPECT_EQ("VnL0C3E06455097/Shelf labels:\t471\t775\n", files.paperInfoLine);
  EXPECT_EQ("VnL0C3E06455097:\t4.25\t4.25\t171.50\t279.21\n", files.imagingAreaLine);
  EXPECT_EQ("VnL0C3E06455097:\t175.75\t283.46\n", files.paperDimensionLine);
  ASSERT_EQ(132u, files.mediaCommand.size());
  // The explicit count of 10 keeps the final zero byte, at which a plain C string would end.
  EXPECT_EQ(std::string("\x1B\x69\x55\x77\x01\x3F\x0D\x3E\x64\x00", 10),
            files.mediaCommand.substr(0, 10));
  EXPECT_EQ(1, files.mediaCommand[6 + 120]);  // die-cut
}

TEST(ExpectedFiles, AnyGeometryChangeShows) {
  const DeclaredFormat base = Shelf();
  const FormatFiles before = ExpectedFiles(base, "VnL0C3E06455097");
  auto differs = [&](DeclaredFormat changed) {
    FormatFiles after = ExpectedFiles(changed, "VnL0C3E06455097");
    // The label entry line is left out because it holds just the identifier and the name, which no
    // geometry change touches.
    return after.mediaCommand != before.mediaCommand ||
           after.paperInfoLine != before.paperInfoLine ||
           after.imagingAreaLine != before.imagingAreaLine ||
           after.paperDimensionLine != before.paperDimensionLine;
  };
  DeclaredFormat f = base;
  f.geometry.gap = 2;
  EXPECT_TRUE(differs(f)) << "gap";
  f = base;
  f.request.mediaType = kMediaWithMarks;
  EXPECT_TRUE(differs(f)) << "type";
  f = base;
  f.energyGiven = true;
  f.request.energyRank = 11;
  EXPECT_TRUE(differs(f)) << "energy";
  f = base;
  // The request's whole millimetres stay at 62, so the paper information line cannot show this
  // change; the paper-dimension line does, with 62.4 mm as 176.88 points instead of 175.75.
  f.geometry.width = 62.4;
  EXPECT_TRUE(differs(f)) << "width below the whole millimetre";
  // An energy given as the default is the same record.
  f = base;
  f.energyGiven = true;
  f.request.energyRank = 13;
  EXPECT_FALSE(differs(f));
}

TEST(IdFitsFormat, NameLengthWidthAndLengthFields) {
  const DeclaredFormat shelf = Shelf();
  EXPECT_TRUE(IdFitsFormat("VnL0C3E06455097", shelf));
  // The fields read 0C = 12 name bytes, 3E = 62 mm and 064 = 100 mm. The digits after them may
  // differ freely.
  EXPECT_TRUE(IdFitsFormat("VnL0C3E0640FFFF", shelf));
  EXPECT_FALSE(IdFitsFormat("VnL0C3F06455097", shelf));  // width 63
  EXPECT_FALSE(IdFitsFormat("VnL0B3E06455097", shelf));  // a shorter name
  // All the fields match here, but the identifier is one character short.
  EXPECT_FALSE(IdFitsFormat("VnL0C3E0645509", shelf));
}

// vnlabeladm's page size of a format is the companion's, from the arguments the label tool gives
// it: margins of any precision come to the same entries.
TEST(ExpectedPageSize, IsWhatTheCompanionMakesOfTheLabelToolsArguments) {
  for (double margin : {0.0, 0.125, 1.5, 1.005, 2.0049, 2.995, 3.3333}) {
    DeclaredFormat format =
        LabelToolFormat("Shelf labels", 62.5, 100, margin, 1.5, 3 - margin / 2, margin, 1);
    format.request.printerName = "lp";
    const std::string id = "VnL0C3E06455097";
    CompanionCall call;
    std::string error;
    ASSERT_TRUE(ParseCompanionArgs(
        CompanionArgs({CompanionAction::kAdd, format.request, format.geometry, id, true}), call,
        &error))
        << error;
    const LabelPageSize companion = LabelPageSizeOf(call.id, call.request, call.geometry);
    const LabelPageSize expected = ExpectedPageSize(format, id);
    EXPECT_EQ(LabelPageSizeEntries(expected, "Shelf labels"),
              LabelPageSizeEntries(companion, "Shelf labels"))
        << margin;
    EXPECT_EQ(expected.leftMm, companion.leftMm) << margin;
    EXPECT_EQ(expected.rightMm, companion.rightMm) << margin;
    EXPECT_EQ(expected.name, "Shelf labels");
    EXPECT_EQ(expected.widthMm, 62);
  }
}

}  // namespace
