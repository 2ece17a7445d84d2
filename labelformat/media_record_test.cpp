/*
 * Checks the record builder, its rounding, the decoder and the command file reader against sizes
 * worked out by hand. Most cases start from Example30, change a few sizes, and go through Build,
 * which hands BuildMediaRecord a cleared record. Single fields are then read with Get16 and Text
 * or through DecodeMediaRecord, and one case compares the whole record.
 */
#include "media_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace at = media_offset;

// Signed, so a negative print offset can be checked directly, but a stored value above 32767 comes
// back negative. Long labels are therefore checked through DecodeMediaRecord.
int Get16(const MediaRecord& record, std::size_t offset) {
  return static_cast<int16_t>(record.bytes[offset] | (record.bytes[offset + 1] << 8));
}

// Reads up to the first NUL, so it relies on the builder ending each text inside its field.
std::string Text(const MediaRecord& record, std::size_t offset) {
  return reinterpret_cast<const char*>(&record.bytes[offset]);
}

// The usage example: 30 x 30 mm, gap 3, top and bottom 3, left and right 1.5.
LabelGeometry Example30() {
  LabelGeometry g;
  g.width = 30;
  g.length = 30;
  g.gap = 3;
  g.topMargin = 3;
  g.bottomMargin = 3;
  g.leftMargin = 1.5;
  g.rightMargin = 1.5;
  g.resolution = 203;
  g.headWidth = 832;
  return g;
}

// Each call starts from a zeroed record, so bytes the builder leaves alone are 0 in the result.
MediaRecord Build(const LabelGeometry& g, int32_t type, int32_t energy, bool energyGiven,
                  int8_t st = 0, int8_t sd = 0) {
  MediaRecord record;
  EXPECT_EQ(0, BuildMediaRecord(record, g, type, energy, energyGiven, st, sd));
  return record;
}

TEST(RoundDecimal, RoundsHalfAwayFromZero) {
  // The largest and smallest 32-bit values show that adding the bias does not overflow; 12 digits
  // lie beyond the 9 that can leave anything but 0.
  struct Case {
    int32_t value;
    unsigned digits;
    int32_t expected;
  } cases[] = {
      {12345, 1, 1235},
      {-12345, 1, -1235},
      {12344, 1, 1234},
      {1500, 3, 2},
      {-1500, 3, -2},
      {1499, 3, 1},
      {77, 0, 77},
      {2147483647, 1, 214748365},
      {-2147483647 - 1, 1, -214748365},
      {2147483647, 12, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, RoundDecimal(c.value, c.digits)) << c.value << " " << c.digits;
}

// At 203 dpi, 30 mm is 240 dots, 3 mm is 24 and 1.5 mm is 12. That makes the print area 240 - 24 =
// 216 wide and 240 - 48 = 192 long, starting at (832 - 216) / 2 = 308.
TEST(BuildMediaRecord, DieCutExampleByteForByte) {
  MediaRecord r = Build(Example30(), 1, 11, true, 1, 2);
  // Starts all zero, so the comparison also proves that the builder writes nothing outside the
  // fields set here.
  MediaRecord expected;
  const uint8_t head[] = {0x0B, 0x1E, 0x1E, 0x00, 0x00, 0x34, 0x01, 0xD8, 0x00, 0xC0, 0x00};
  std::memcpy(expected.bytes.data(), head, sizeof head);
  std::memcpy(&expected.bytes[at::kSizeTextMm], "30mm x 30mm", 11);
  std::memcpy(&expected.bytes[at::kSizeTextInch], "1.2\" x 1.2\"", 11);
  // 240 dots of label and 24 of gap: 264 = 1 * 256 + 8, low byte first.
  expected.bytes[at::kFeedLength] = 0x08;  // 264
  expected.bytes[at::kFeedLength + 1] = 0x01;
  expected.bytes[at::kTopMarginDots] = 24;
  expected.bytes[at::kMediaKind] = 1;
  expected.bytes[at::kBottomMarginDots] = 24;
  expected.bytes[at::kSt] = 1;
  expected.bytes[at::kSd] = 2;
  EXPECT_EQ(expected.bytes, r.bytes);
}

TEST(BuildMediaRecord, MarksLeaveTheGapOutOfTheFeed) {
  MediaRecord r = Build(Example30(), 2, 11, true);
  EXPECT_EQ(2, r.bytes[at::kMediaKind]);
  // The example has a 3 mm gap, which would make this 264 if it were counted.
  EXPECT_EQ(240, Get16(r, at::kFeedLength));
  EXPECT_EQ(192, Get16(r, at::kPrintLength));
  // The marks media type stores the geometry's mark sizes, and the example leaves both at 0.
  EXPECT_EQ(0, Get16(r, at::kMarkOffsetDots));
  EXPECT_EQ(0, Get16(r, at::kMarkLengthDots));
}

TEST(BuildMediaRecord, ContinuousTapeHasNoLengthButKeepsMargins) {
  MediaRecord r = Build(Example30(), 0, 11, true, 1, 2);
  EXPECT_EQ(0, Get16(r, at::kPrintLength));
  EXPECT_EQ(0, Get16(r, at::kFeedLength));
  EXPECT_EQ(0, r.bytes[at::kMediaKind]);
  // The settings 1 and 2 were passed in but are dropped for continuous tape.
  EXPECT_EQ(0, r.bytes[at::kSt]);
  EXPECT_EQ(0, r.bytes[at::kSd]);
  // Offset and width match the die-cut example, since the media type changes only the lengths.
  EXPECT_EQ(308, Get16(r, at::kPrintOffset));
  EXPECT_EQ(216, Get16(r, at::kPrintWidth));
  EXPECT_EQ(24, Get16(r, at::kTopMarginDots));
  EXPECT_EQ(24, Get16(r, at::kBottomMarginDots));
  EXPECT_EQ("30mm", Text(r, at::kSizeTextMm));
  EXPECT_EQ("1.2\"", Text(r, at::kSizeTextInch));
}

TEST(BuildMediaRecord, MarkedMediaWithDefaultEnergy) {
  LabelGeometry g = Example30();
  g.width = 62;
  g.length = 100;
  g.topMargin = g.bottomMargin = 1.5;
  g.gap = 0;
  g.mark = 3.5;
  g.markOffset = 2.0;
  MediaRecord r = Build(g, 2, 0, false, 1, 2);
  // No rank is given, so the 0 passed in is replaced by the default for 203 dpi.
  EXPECT_EQ(13, r.bytes[at::kEnergyRank]);
  EXPECT_EQ(62, r.bytes[at::kWidthMm]);
  EXPECT_EQ(100, Get16(r, at::kLengthMm));
  // 62 mm less two margins of 1.5 mm is 59 mm, or 472 dots: (832 - 472) / 2 = 180.
  EXPECT_EQ(180, Get16(r, at::kPrintOffset));
  EXPECT_EQ(472, Get16(r, at::kPrintWidth));
  // 100 mm is 799 dots, less 12 at the top and 12 at the bottom.
  EXPECT_EQ(775, Get16(r, at::kPrintLength));
  EXPECT_EQ(799, Get16(r, at::kFeedLength));
  EXPECT_EQ(16, Get16(r, at::kMarkOffsetDots));
  EXPECT_EQ(28, Get16(r, at::kMarkLengthDots));
  EXPECT_EQ(12, Get16(r, at::kTopMarginDots));
  EXPECT_EQ(12, Get16(r, at::kBottomMarginDots));
  EXPECT_EQ("62mm x 100mm", Text(r, at::kSizeTextMm));
  EXPECT_EQ("2.4\" x 3.9\"", Text(r, at::kSizeTextInch));
  EXPECT_EQ(1, r.bytes[at::kSt]);
  EXPECT_EQ(2, r.bytes[at::kSd]);
}

TEST(BuildMediaRecord, EdgeCases) {
  LabelGeometry wide = Example30();
  wide.width = 110;
  wide.leftMargin = wide.rightMargin = 3;
  MediaRecord r = Build(wide, 1, 0, false);
  // The print area is 831 dots on a head of 832; the one spare dot halves to 0.
  EXPECT_EQ(0, Get16(r, at::kPrintOffset));
  EXPECT_EQ(831, Get16(r, at::kPrintWidth));
  // Another resolution than 203 has another default energy rank.
  LabelGeometry other = Example30();
  other.resolution = 300;
  EXPECT_EQ(10, Build(other, 1, 0, false).bytes[at::kEnergyRank]);
  // A rank given as 0 is used, not replaced by the default.
  EXPECT_EQ(0, Build(Example30(), 1, 0, true).bytes[at::kEnergyRank]);
}

TEST(BuildMediaRecord, OversizedTextsAreCutInsideTheirFields) {
  LabelGeometry g = Example30();
  g.width = 100;
  g.length = 100000;
  MediaRecord r = Build(g, 1, 0, false);
  // The full text has 16 characters, but the field holds 15 and a NUL, so the last "m" is cut.
  EXPECT_EQ("100mm x 100000m", Text(r, at::kSizeTextMm));
  EXPECT_EQ(0, r.bytes[at::kSizeTextMm + at::kSizeTextMmBytes - 1]);
  EXPECT_EQ("3.9\" x 3937.0\"", Text(r, at::kSizeTextInch));
  g.length = 1e9;
  r = Build(g, 1, 0, false);
  // The length alone is now 39370078.7 inches, which makes an 18-character text, one more than
  // fits.
  EXPECT_EQ(at::kSizeTextInchBytes - 1, Text(r, at::kSizeTextInch).size());
  // The byte before the feed length is the last of the inch text, so this proves that its NUL is
  // kept.
  EXPECT_EQ(0, r.bytes[at::kFeedLength - 1]);
}

// A label too large for 32 bits of dots gets the most they hold, however large it is.
TEST(BuildMediaRecord, SizesBeyondThirtyTwoBitsOfDotsSaturate) {
  LabelGeometry g = Example30();
  // 3e9 mm is already about 2.4e11 tenths of a dot, far past 32 bits, so this record shows the
  // clamped values.
  g.width = g.length = 3e9;
  const MediaRecord limit = Build(g, 1, 0, false);
  // 1e300 also exceeds 64 bits and so goes through the limits of Truncate as well; the result must
  // not differ.
  for (double size : {5e15, 1e300}) {
    g.width = g.length = size;
    MediaRecord r = Build(g, 1, 0, false);
    for (std::size_t field : {at::kPrintWidth, at::kPrintLength, at::kFeedLength})
      EXPECT_EQ(Get16(limit, field), Get16(r, field)) << size << " at " << field;
  }
}

// What the builder stores comes back field by field, with the record's widths: dot values up to
// 65535 (a label of 8 m), a print offset before the head's first dot, signed sensor settings.
TEST(DecodeMediaRecord, GivesBackWhatTheBuilderStored) {
  const MediaFields die = DecodeMediaRecord(Build(Example30(), 1, 11, true, 1, -2));
  EXPECT_EQ(11, die.energyRank);
  EXPECT_EQ(30, die.widthMm);
  EXPECT_EQ(30, die.lengthMm);
  EXPECT_EQ(308, die.printOffset);
  EXPECT_EQ(216, die.printWidth);
  EXPECT_EQ(192, die.printLength);
  EXPECT_EQ(264, die.feedLength);
  EXPECT_EQ(24, die.topDots);
  EXPECT_EQ(24, die.bottomDots);
  EXPECT_EQ(1, die.mediaKind);
  EXPECT_EQ(1, die.st);
  EXPECT_EQ(-2, die.sd);

  LabelGeometry marked = Example30();
  marked.mark = 3.5;
  marked.markOffset = 2;
  const MediaFields marks = DecodeMediaRecord(Build(marked, 2, 0, false));
  EXPECT_EQ(13, marks.energyRank);
  EXPECT_EQ(2, marks.mediaKind);
  EXPECT_EQ(28, marks.markLengthDots);
  EXPECT_EQ(16, marks.markOffsetDots);

  // Chosen so that the feed length, 65136, still fits 16 bits but would be negative if read as
  // signed.
  LabelGeometry longLabel = Example30();
  longLabel.width = 300.5;
  longLabel.length = 8000;
  longLabel.gap = 150;
  longLabel.leftMargin = 100;
  longLabel.rightMargin = 100;
  const MediaFields big = DecodeMediaRecord(Build(longLabel, 1, 0, false));
  EXPECT_EQ(300 & 0xFF, big.widthMm);
  EXPECT_EQ(8000, big.lengthMm);
  // The top and bottom margins of 3 mm take 24 dots each.
  EXPECT_EQ(63937 - 48, big.printLength);
  EXPECT_EQ(63937 + 1199, big.feedLength);
  // 100.5 mm of label between the left margins is 803 dots: printing starts 14 dots in.
  EXPECT_EQ(14, big.printOffset);
  // Narrower margins leave 106.5 mm, or 851 dots, on a head of 832: -19 / 2 is cut toward zero to
  // -9.
  longLabel.leftMargin = longLabel.rightMargin = 97;
  EXPECT_EQ(-9, DecodeMediaRecord(Build(longLabel, 1, 0, false)).printOffset);
}

TEST(MediaRecordOfFile, TakesTheHeaderAndOneWholeRecordOnly) {
  const MediaRecord built = Build(Example30(), kDieCutLabel, 11, true);
  const std::string file = MediaCommandFileBytes(built);
  MediaRecord read;
  ASSERT_TRUE(MediaRecordOfFile(file, &read));
  EXPECT_EQ(built.bytes, read.bytes);
  // Has the right length, so only the header comparison can reject it; the same goes for the
  // all-zero file below.
  std::string wrongHeader = file;
  wrongHeader[5] = 0x3E;
  for (const std::string& bad :
       {file + "x", file.substr(0, file.size() - 1), wrongHeader, std::string(file.size(), '\0')})
    EXPECT_FALSE(MediaRecordOfFile(bad, &read)) << bad.size();
}

}  // namespace
