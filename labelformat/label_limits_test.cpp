/*
 * Tests the limits from both sides: formats exactly at them must pass and reach the media record
 * unwrapped, and a sweep of margins must leave something to print wherever it is accepted. Make
 * builds a format, Fits runs the two checks in their required order, and Field16 reads the
 * record's dot values back for comparison.
 */
#include "label_limits.h"

#include <gtest/gtest.h>

#include "driver_lines.h"
#include "media_record.h"

namespace {

namespace at = media_offset;

unsigned Field16(const MediaRecord& record, std::size_t offset) {
  // The low byte comes first: 0x64 followed by 0x00 is 100.
  return record.bytes[offset] | record.bytes[offset + 1] << 8;
}

struct Format {
  LabelRequest request;
  LabelGeometry geometry;
};

Format Make(double width, double length, int32_t mediaType) {
  Format f;
  f.request.widthMm = static_cast<int32_t>(width);
  f.request.lengthMm = static_cast<int32_t>(length);
  f.request.mediaType = mediaType;
  f.geometry.width = width;
  f.geometry.length = length;
  // The tests pass this geometry straight to ComputeMediaDots and BuildMediaRecord, so it needs
  // the printer's values that LeavesADot sets on its own copy.
  f.geometry.resolution = kPrinterResolution;
  f.geometry.headWidth = kPrinterHeadWidthDots;
  return f;
}

bool Fits(const Format& f) {
  LimitBreach breach;
  return WidthFits(f.geometry, &breach) && FitsTheRecord(f.request, f.geometry, &breach);
}

// A format at its limits is taken, and the record holds each of its values whole.
TEST(LabelLimits, ValuesAtTheirLimitsAreStoredWhole) {
  Format wide = Make(kWidthMmBound - 0.1, kMaxDistanceMm, kDieCutLabel);
  // The margins are 75.95 mm each and leave 104 mm of the 255.9, about 831 dots, which is within
  // the 832-dot head.
  wide.geometry.leftMargin = wide.geometry.rightMargin = (wide.geometry.width - 104) / 2;
  wide.request.energyRank = kMaxEnergyRank;
  Format pitch = Make(30, 30, kDieCutLabel);
  // Length and gap add up to exactly 8199 mm, the largest pitch allowed.
  pitch.geometry.gap = kMaxDistanceMm - 30;
  Format marks = Make(30, kMaxDistanceMm, kMediaWithMarks);
  marks.geometry.mark = marks.geometry.markOffset = kMaxDistanceMm;
  Format tape = Make(30, kMaxDistanceMm, kContinuousTape);
  // One millimetre less than the length is the largest whole margin that still leaves dots to
  // print.
  tape.geometry.topMargin = kMaxDistanceMm - 1;
  for (const Format* f : {&wide, &pitch, &marks, &tape}) {
    ASSERT_TRUE(Fits(*f)) << f->geometry.width << " x " << f->geometry.length;
    MediaRecord record;
    BuildMediaRecord(record, f->geometry, f->request.mediaType, f->request.energyRank, true, 0, 0);
    const MediaDots dots = ComputeMediaDots(f->geometry);
    EXPECT_EQ(static_cast<unsigned>(f->request.energyRank), record.bytes[at::kEnergyRank]);
    EXPECT_EQ(static_cast<unsigned>(f->request.widthMm), record.bytes[at::kWidthMm]);
    EXPECT_EQ(static_cast<unsigned>(f->request.lengthMm), Field16(record, at::kLengthMm));
    EXPECT_EQ(dots.printWidth, Field16(record, at::kPrintWidth));
    EXPECT_EQ(dots.top, Field16(record, at::kTopMarginDots));
    // The printable length of continuous tape is 0 in the record, and the gap is no part of its
    // pitch, so the comparisons below do not apply.
    if (f->request.mediaType == kContinuousTape)
      continue;
    EXPECT_EQ(dots.printLength, Field16(record, at::kPrintLength));
    // The sum is formed in 64 bits and checked against 65535 first, so an overflow shows as such
    // and not just as a mismatch with the 16-bit field.
    const int64_t feed = dots.length + (f->request.mediaType == kMediaWithMarks ? 0 : dots.gap);
    EXPECT_LE(feed, 65535);
    EXPECT_EQ(feed, Field16(record, at::kFeedLength));
    if (f->request.mediaType == kMediaWithMarks) {
      EXPECT_EQ(dots.markLength, Field16(record, at::kMarkLengthDots));
      EXPECT_EQ(dots.markOffset, Field16(record, at::kMarkOffsetDots));
    }
  }
}

// Margins that are taken leave at least one dot in the paper information line and in the
// record, where each margin is rounded on its own; those a hair short of the whole millimetres
// are refused.
TEST(LabelLimits, TakenMarginsLeaveADotEverywhere) {
  int taken = 0;
  int refusedBelowTheSize = 0;
  for (double width : {1.0, 7.45, 30.0, 64.03, 99.99}) {
    for (int step = 0; step <= 2000; ++step) {
      const double sum = width * step / 2000;
      Format f = Make(width, width, kDieCutLabel);
      // The small shift, up to 0.0006 mm, moves width from one margin to the other without
      // changing their sum, so the two round differently.
      f.geometry.leftMargin = f.geometry.topMargin = sum * 0.5 + 0.0001 * (step % 7);
      f.geometry.rightMargin = f.geometry.bottomMargin = sum - f.geometry.leftMargin;
      if (!Fits(f)) {
        // Counts refusals that the plain comparison with the whole millimetres does not explain,
        // which leaves the one-dot rule.
        refusedBelowTheSize += sum < f.request.widthMm;
        continue;
      }
      ++taken;
      const PrintableDots paperInfo = PaperInfoDots(f.request, f.geometry);
      MediaRecord record;
      BuildMediaRecord(record, f.geometry, f.request.mediaType, 0, false, 0, 0);
      EXPECT_GE(paperInfo.width, 1) << width << " " << sum;
      EXPECT_GE(paperInfo.length, 1) << width << " " << sum;
      EXPECT_GE(Field16(record, at::kPrintWidth), 1u) << width << " " << sum;
      // A printable width that went below zero would wrap to a value near 65535 and pass the lower
      // bound, so an upper bound is needed as well.
      EXPECT_LE(Field16(record, at::kPrintWidth), 2048u) << width << " " << sum;
      EXPECT_GE(Field16(record, at::kPrintLength), 1u) << width << " " << sum;
      EXPECT_LE(Field16(record, at::kPrintLength), 2048u) << width << " " << sum;
    }
  }
  // Without these counts the loop could pass by refusing everything, or without ever meeting the
  // one-dot rule. It tries 5 x 2001 = 10005 formats.
  EXPECT_GT(taken, 5000);
  EXPECT_GT(refusedBelowTheSize, 0);
}

}  // namespace
