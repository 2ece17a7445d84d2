#include "recovered_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "format_files.h"
#include "label_tool_lines_test_util.h"
#include "media_record.h"
#include "page_size_match.h"
#include "ppd_text.h"

namespace {

// A table line holding exactly these numbers; its text lives as long as the test program.
TaggedLine Numbers(const std::vector<double>& numbers) {
  static std::deque<std::string> texts;
  std::string& text = texts.emplace_back();
  char number[64];
  for (double value : numbers) {
    snprintf(number, sizeof number, "\t%.17g", value);
    text += number;
  }
  TaggedLine line;
  line.numberText = text;
  return line;
}

const MediaFile kNoMedia;

// The page sizes the companion wrote for formats the label tool added; the size tables hold
// the same points, from which the page size must come back exactly.
TEST(RecoverPageSize, GivesBackWhatTheCompanionWrote) {
  struct Case {
    const char* what;
    const char* id;
    std::vector<double> area, dimension;
    LabelPageSize expected;
  } cases[] = {
      {"margins on every side",
       "VnL0C3E064004FA",
       {4.25, 4.25, 171.50, 279.21},
       {175.75, 283.46},
       {"", "", 62, 100, 1.5, 1.5, 1.5, 1.5}},
      // A continuous tape has no top or bottom margin; a margin of 0 is exact too.
      {"no top or bottom margin",
       "VnL073A0145DCFC",
       {8.50, 0.00, 155.91, 56.69},
       {164.41, 56.69},
       {"", "", 58, 20, 3, 0, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<RecoveredPageSize> page =
        RecoverPageSize(c.id, "Tape", Numbers(c.area), Numbers(c.dimension), kNoMedia);
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->exact);
    const LabelPageSize& size = page->size;
    EXPECT_EQ(size.id, c.id);
    EXPECT_EQ(size.name, "Tape");
    EXPECT_EQ(size.widthMm, c.expected.widthMm);
    EXPECT_EQ(size.lengthMm, c.expected.lengthMm);
    EXPECT_DOUBLE_EQ(size.leftMm, c.expected.leftMm);
    EXPECT_DOUBLE_EQ(size.topMm, c.expected.topMm);
    EXPECT_DOUBLE_EQ(size.rightMm, c.expected.rightMm);
    EXPECT_DOUBLE_EQ(size.bottomMm, c.expected.bottomMm);
  }
}

TEST(RecoverPageSize, NearestWhereTheLinesDoNotPinIt) {
  // A bottom margin of 2 mm on a 100 mm label: 283.46 less 277.80 points is anything from
  // 1.9929 to 1.99999 mm, which "%.2f" makes 1.99 or 2.00.
  std::optional<RecoveredPageSize> page = RecoverPageSize("VnL043E06400000", "Tape",
                                                          Numbers({0, 0, 175.75, 277.80}),
                                                          Numbers({175.75, 283.46}), kNoMedia);
  ASSERT_TRUE(page.has_value());
  EXPECT_FALSE(page->exact);
  EXPECT_DOUBLE_EQ(page->size.bottomMm, 2.0);
  // A width whose low bits are not the identifier's: the truncated middle of the line's width.
  page = RecoverPageSize("VnL073B0145DCFC", "Tape", Numbers({8.50, 0.00, 155.91, 56.69}),
                         Numbers({164.41, 56.69}), kNoMedia);
  ASSERT_TRUE(page.has_value());
  EXPECT_FALSE(page->exact);
  EXPECT_EQ(page->size.widthMm, 58);
  // The imageable area ends beyond the label: a margin that can only be negative.
  EXPECT_FALSE(RecoverPageSize("VnL073A0145DCFC", "Tape", Numbers({8.50, 0.00, 155.91, 60.00}),
                               Numbers({164.41, 56.69}), kNoMedia));
  // Not the tables' count of numbers.
  EXPECT_FALSE(RecoverPageSize("VnL073A0145DCFC", "Tape", Numbers({8.50, 0.00, 155.91}),
                               Numbers({164.41, 56.69}), kNoMedia));
}

// How the lines of a grid of geometries came back.
struct Tally {
  long geometries = 0;
  long pageExact = 0, pageNearest = 0, pageNearestSame = 0;
  long infoExact = 0, infoNearest = 0, infoNearestSame = 0;
  double worstMarginMm = 0;
  int worstDots = 0;

  std::string Text(const char* grid) const {
    std::ostringstream out;
    out << grid << ": " << geometries << " geometries; page size " << pageExact << " exact, "
        << pageNearest << " nearest (" << pageNearestSame << " of them the companion's, "
        << pageNearest - pageNearestSame << " off by up to " << worstMarginMm
        << " mm); paper information line " << infoExact << " exact, " << infoNearest << " nearest ("
        << infoNearestSame << " of them the label tool's, " << infoNearest - infoNearestSame
        << " off by up to " << worstDots << " dot)\n";
    return out.str();
  }
};

// Adds the geometry with the label tool and the companion, rebuilds its page size and paper
// information line from the other lines and holds them to what those two wrote.
void Rebuild(double width, double length, double left, double top, double right, double bottom,
             bool onGrid, Tally& tally) {
  const DeclaredFormat format =
      LabelToolFormat("Grid label", width, length, left, top, right, bottom, kDieCutLabel);
  const std::string id = MakeLabelId(format.request.labelName.size(), format.request.widthMm,
                                     format.request.lengthMm, LabelTime{7, 0x1234});
  const FormatFiles files = ExpectedFiles(format, id);
  const LabelPageSize companion = ExpectedPageSize(format, id);
  const TaggedLine area = TableLine(files.imagingAreaLine);
  const TaggedLine dimension = TableLine(files.paperDimensionLine);
  const MediaFile media{MediaFileState::kGood, files.mediaCommand};
  ++tally.geometries;

  std::optional<RecoveredPageSize> page =
      RecoverPageSize(id, format.request.labelName, area, dimension, media);
  ASSERT_TRUE(page.has_value()) << files.imagingAreaLine << files.paperDimensionLine;
  const LabelPageSize& rebuilt = page->size;
  ASSERT_EQ(rebuilt.widthMm, companion.widthMm);
  ASSERT_EQ(rebuilt.lengthMm, companion.lengthMm);
  const double deviation = std::max({std::abs(rebuilt.leftMm - companion.leftMm),
                                     std::abs(rebuilt.topMm - companion.topMm),
                                     std::abs(rebuilt.rightMm - companion.rightMm),
                                     std::abs(rebuilt.bottomMm - companion.bottomMm)});
  ASSERT_LE(deviation, 0.01 + 1e-9) << files.imagingAreaLine << files.paperDimensionLine;
  const bool same = deviation < 1e-9;
  if (page->exact) {
    ASSERT_TRUE(same) << "an exact page size is not the companion's";
  }
  // Margins in hundredths of a millimetre, as the companion takes them, come back as given.
  if (onGrid) {
    ASSERT_TRUE(same) << files.imagingAreaLine << files.paperDimensionLine;
  }
  ++(page->exact ? tally.pageExact : tally.pageNearest);
  tally.pageNearestSame += !page->exact && same;
  tally.worstMarginMm = std::max(tally.worstMarginMm, std::round(deviation * 100) / 100);

  // Check accepts the companion's page size by the rebuilt one, and apply the rebuilt one by the
  // companion's.
  const std::string name = format.request.labelName;
  const QueuePageSize asCompanionWrote{id, name,
                                       LabelPageSizeEntries(companion, EncodeTranslation(name))};
  const QueuePageSize asRepairWrote{id, name,
                                    LabelPageSizeEntries(rebuilt, EncodeTranslation(name))};
  ASSERT_EQ(PageSizeMismatch(asCompanionWrote, rebuilt, name), "");
  ASSERT_EQ(PageSizeMismatch(asRepairWrote, companion, name), "");

  std::optional<RecoveredLine> info = RecoverPaperInfoLine(id, name, area, dimension, media);
  ASSERT_TRUE(info.has_value());
  const bool infoSame = info->text == files.paperInfoLine;
  if (info->exact) {
    ASSERT_TRUE(infoSame) << info->text << files.paperInfoLine;
  }
  if (!infoSame) {
    const std::string prefix = id + "/" + name + ":";
    const TaggedLine want = TableLine(files.paperInfoLine);
    const TaggedLine got = TableLine(info->text);
    ASSERT_EQ(info->text.compare(0, prefix.size(), prefix), 0) << info->text;
    const std::vector<double> gotNumbers = TableNumbers(got);
    const std::vector<double> wantNumbers = TableNumbers(want);
    ASSERT_EQ(gotNumbers.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      const int off = static_cast<int>(std::abs(gotNumbers[k] - wantNumbers[k]));
      ASSERT_LE(off, 1) << info->text << files.paperInfoLine;
      tally.worstDots = std::max(tally.worstDots, off);
    }
  }
  ++(info->exact ? tally.infoExact : tally.infoNearest);
  tally.infoNearestSame += !info->exact && infoSame;
}

void Report(const Tally& tally, const char* grid, const char* file) {
  const std::string text = tally.Text(grid);
  std::cout << "[ figures  ] " << text;
  std::filesystem::create_directories(GEOMETRY_FIGURES_DIR);
  std::ofstream(std::string(GEOMETRY_FIGURES_DIR) + "/" + file) << text;
}

// Table numbers that no label has: sizes and margins beyond any label, infinite or not numbers.
// They give no geometry back, and quickly.
TEST(ReadTableGeometry, NumbersNoLabelHasGiveNothing) {
  std::string bytes(kMediaCommandHeader.begin(), kMediaCommandHeader.end());
  bytes.resize(kMediaCommandHeader.size() + kMediaRecordSize, '\0');
  bytes[kMediaCommandHeader.size() + media_offset::kWidthMm] = 62;
  bytes[kMediaCommandHeader.size() + media_offset::kLengthMm] = 100;
  const MediaFile media{MediaFileState::kGood, bytes};
  const double beyondInt = (4294967296.0 + 62) / 25.4 * 72;  // 2^32 + 62 mm in points
  struct Case {
    std::vector<double> area, dimension;
  } cases[] = {
      {{4.25, 4.25, 171.50, 279.21}, {beyondInt, 283.46}},
      {{-1e300, 4.25, 171.50, 279.21}, {175.75, 283.46}},
      {{1e300, 4.25, 171.50, 279.21}, {175.75, 283.46}},
      {{4.25, HUGE_VAL, 171.50, 279.21}, {175.75, 283.46}},
      {{4.25, 4.25, 171.50, NAN}, {175.75, 283.46}},
      {{4.25, 4.25, 171.50, 279.21}, {175.75, 1e17}},
      {{4.25, 4.25, 171.50, 279.21}, {HUGE_VAL, 283.46}},
      {{NAN, 4.25, 171.50, 279.21}, {175.75, NAN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.area) + " " + testing::PrintToString(c.dimension));
    const TaggedLine area = Numbers(c.area);
    const TaggedLine dimension = Numbers(c.dimension);
    EXPECT_FALSE(ReadTableGeometry("VnL0C3E064184BC", area, dimension, media));
    EXPECT_FALSE(RecoverPageSize("VnL0C3E064184BC", "Shelf", area, dimension, media));
    EXPECT_FALSE(RecoverPaperInfoLine("VnL0C3E064184BC", "Shelf", area, dimension, media));
  }
}

// Widths and lengths whole and fractional, within the print head and the label tool's limits.
const double kWidths[] = {12, 25.4, 38.1, 50.8, 57.15, 62.5, 89.99, 104};
const double kLengths[] = {12, 20.32, 30.5, 76.2, 100, 152.4, 300.01};

// Every margin from 0 to 3 mm in hundredths on every side, each size paired with each.
TEST(RecoveredGeometry, ComeBackWithinTheTablesRoundingOnTheLabelToolsGrid) {
  Tally tally;
  for (double width : kWidths) {
    for (double length : kLengths) {
      for (int m = 0; m <= 300; ++m) {
        Rebuild(width, length, m / 100.0, (m * 37 + 11) % 301 / 100.0, (m * 101 + 53) % 301 / 100.0,
                (m * 173 + 97) % 301 / 100.0, true, tally);
        if (HasFatalFailure())
          return;
      }
    }
  }
  Report(tally, "grid of hundredths", "RecoveredGeometry.txt");
  // The tables leave most margins in doubt; the rebuilt page size is still the companion's.
  EXPECT_GT(tally.pageNearest, 0);
  EXPECT_EQ(tally.pageNearestSame, tally.pageNearest);
}

// Margins in thousandths, finer than the companion takes them: within 0.01 mm.
TEST(RecoveredGeometry, ComeBackWithinTheTablesRoundingOffTheGrid) {
  Tally tally;
  for (auto [width, length] : {std::pair{25.4, 29.0}, {62.0, 100.0}, {101.6, 152.4}}) {
    for (int m = 0; m <= 3000; ++m) {
      Rebuild(width, length, m / 1000.0, (m * 37 + 11) % 3001 / 1000.0,
              (m * 101 + 53) % 3001 / 1000.0, (m * 173 + 97) % 3001 / 1000.0, false, tally);
      if (HasFatalFailure())
        return;
    }
  }
  Report(tally, "grid of thousandths", "RecoveredGeometryOffGrid.txt");
}

}  // namespace
