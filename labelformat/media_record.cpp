/*
 * Turns a label's millimetre sizes into the printer's byte record, wraps the record in a command
 * file, and reads both back. BuildMediaRecord takes the dot values from ComputeMediaDots, adjusts
 * the lengths to the media type and stores the results at the media_offset positions. A distance
 * is converted in double, cut to a 32-bit integer one or three decimals finer than a dot, and only
 * then rounded by RoundDecimal. DecodeMediaRecord reads the same offsets, so a change to the
 * layout or to a field's signedness has to be made on both sides.
 */
#include "media_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// Toward zero, saturating, so that absurd sizes give absurd numbers rather than undefined ones.
int64_t Truncate(double value) {
  // NaN compares false with both limits below, so without this test it would reach the cast, which
  // is undefined for it.
  if (std::isnan(value))
    return 0;
  // Just under 2^63 (about 9.22e18), so the limit itself still converts to int64_t.
  constexpr double kLimit = 9.0e18;
  if (value >= kLimit)
    return static_cast<int64_t>(kLimit);
  if (value <= -kLimit)
    return -static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(value);
}

// Clamps instead of wrapping: an oversized length stays the largest number and does not turn into
// a small or negative one.
int32_t ToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// A distance in millimetres as whole dots, through thousandths of a dot.
int64_t SmallDots(double mm, int resolution) {
  // 3 mm at 203 dpi: 3000 * 2030 / 254 is cut to 23976 thousandths, which rounds to 24 dots.
  return RoundDecimal(ToInt32(Truncate(mm * 1000 * (resolution * 10) / 254)), 3);
}

// Whole dots of a size given in tenths of a millimetre, through tenths of a dot.
int64_t SizeDots(int64_t tenths, int resolution) {
  // 30 mm is 300 tenths: 300 * 2030 / 254 is cut to 2397 tenths of a dot, which rounds to 240.
  return RoundDecimal(ToInt32(Truncate(static_cast<double>(tenths) * resolution * 10 / 254)), 1);
}

// Dot values are 16-bit fields: only the low 16 bits survive, so the sums and differences of
// full values give the same bytes as those of values cut to 16 bits as they are computed.
void Put16(MediaRecord& record, std::size_t offset, int64_t value) {
  // Going through uint64_t gives a negative value its two's complement bits: -9 is stored as F7
  // FF, low byte first.
  uint16_t bits = static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFFu);
  record.bytes[offset] = static_cast<uint8_t>(bits & 0xFF);
  record.bytes[offset + 1] = static_cast<uint8_t>(bits >> 8);
}

void PutText(MediaRecord& record, std::size_t offset, std::size_t fieldBytes, const char* text) {
  // The field keeps a terminating NUL; a longer text is cut.
  std::size_t length = std::min(std::strlen(text), fieldBytes - 1);
  std::memcpy(&record.bytes[offset], text, length);
  // Clears the rest of the field as well as ending the text, so no bytes of an earlier, longer
  // text stay behind.
  std::memset(&record.bytes[offset + length], 0, fieldBytes - length);
}

}  // namespace

int32_t RoundDecimal(int32_t value, unsigned digits) {
  if (digits == 0)
    return value;
  // Beyond 9 digits every 32-bit value rounds to 0.
  if (digits > 9)
    return 0;
  int64_t divisor = 1;
  for (unsigned i = 0; i < digits; ++i)
    divisor *= 10;
  // Half the divisor is added away from zero before the truncating division: 12345 with one digit
  // gives 12350 / 10 = 1235, and -12345 gives -1235. The 64-bit sum cannot overflow, even at the
  // ends of the 32-bit range.
  int64_t bias = divisor / 2;
  int64_t v = value;
  return static_cast<int32_t>(v >= 0 ? (v + bias) / divisor : (v - bias) / divisor);
}

MediaDots ComputeMediaDots(const LabelGeometry& geometry) {
  const int resolution = ToInt32(Truncate(geometry.resolution));
  // Cut to whole tenths once and used for both the width and the print offset, so the two start
  // from the same size.
  const int64_t width10 = Truncate(geometry.width * 10);
  MediaDots dots;
  dots.width = SizeDots(width10, resolution);
  dots.length = SizeDots(Truncate(geometry.length * 10), resolution);
  dots.left = SmallDots(geometry.leftMargin, resolution);
  dots.right = SmallDots(geometry.rightMargin, resolution);
  dots.top = SmallDots(geometry.topMargin, resolution);
  dots.bottom = SmallDots(geometry.bottomMargin, resolution);
  dots.gap = SmallDots(geometry.gap, resolution);
  dots.markOffset = SmallDots(geometry.markOffset, resolution);
  dots.markLength = SmallDots(geometry.mark, resolution);
  // Subtracts margins that are already rounded, 240 - 12 - 12 = 216 for the 30 mm example. Margins
  // wider than the label make it negative.
  dots.printWidth = dots.width - dots.left - dots.right;
  // The label is centred on the head; printing starts one left margin inside its left edge.
  const int64_t labelDots =
      RoundDecimal(ToInt32(Truncate((static_cast<double>(width10) - 20 * geometry.leftMargin) *
                                    (resolution * 10) / 254)),
                   1);
  // labelDots is the width less two left margins; the right margin plays no part. For 30 mm with
  // 1.5 mm margins it is 216, so printing starts at (832 - 216) / 2 = 308. A label wider than the
  // head gives a negative offset, halved toward zero.
  dots.printOffset = (Truncate(geometry.headWidth) - labelDots) / 2;
  dots.printLength = dots.length - dots.top - dots.bottom;
  return dots;
}

int DefaultEnergyRank(int resolution) {
  return resolution == 203 ? 13 : 10;
}

// The record must come in cleared: bytes that a media type does not use, such as the mark fields
// of a die-cut label, are not written here and keep what they held.
int BuildMediaRecord(MediaRecord& record, const LabelGeometry& geometry, int32_t mediaType,
                     int32_t energyRank, bool energyGiven, int8_t st, int8_t sd) {
  namespace at = media_offset;
  const int resolution = ToInt32(Truncate(geometry.resolution));
  const MediaDots dots = ComputeMediaDots(geometry);
  int64_t printLength = dots.printLength;
  // The feed runs from one label to the next, so it includes the gap; marks and continuous tape
  // replace this value below.
  int64_t feedLength = dots.length + dots.gap;
  uint8_t mediaKind = 0;

  if (mediaType == kDieCutLabel) {
    mediaKind = 1;
  } else if (mediaType == kMediaWithMarks) {
    mediaKind = 2;
    Put16(record, at::kMarkOffsetDots, dots.markOffset);
    Put16(record, at::kMarkLengthDots, dots.markLength);
    feedLength = dots.length;
  }

  // The flag decides, not the value, because 0 is a rank a caller may ask for.
  if (energyGiven)
    record.bytes[at::kEnergyRank] = static_cast<uint8_t>(energyRank & 0xFF);
  else
    record.bytes[at::kEnergyRank] = static_cast<uint8_t>(DefaultEnergyRank(resolution));
  // On continuous tape both settings are ignored and their bytes stay as they came in.
  if (mediaType != kContinuousTape) {
    record.bytes[at::kSt] = static_cast<uint8_t>(st);
    record.bytes[at::kSd] = static_cast<uint8_t>(sd);
  }

  const int32_t widthMm = ToInt32(Truncate(geometry.width));
  const int32_t lengthMm = ToInt32(Truncate(geometry.length));
  char mmText[at::kSizeTextMmBytes];
  char inchText[at::kSizeTextInchBytes];
  if (mediaType != kContinuousTape) {
    // The buffers are as large as the record's fields, so snprintf already cuts the text to what
    // fits and ends it with a NUL.
    snprintf(mmText, sizeof mmText, "%dmm x %dmm", widthMm, lengthMm);
    snprintf(inchText, sizeof inchText, "%.1f\" x %.1f\"", geometry.width / 25.4,
             geometry.length / 25.4);
  } else {
    // Only the print and feed lengths become 0; the length in millimetres and the margins are
    // still stored for tape.
    printLength = 0;
    feedLength = 0;
    mediaKind = 0;
    snprintf(mmText, sizeof mmText, "%dmm", widthMm);
    snprintf(inchText, sizeof inchText, "%.1f\"", geometry.width / 25.4);
  }

  // One byte only: a width of 300 mm is kept as 300 - 256 = 44.
  record.bytes[at::kWidthMm] = static_cast<uint8_t>(widthMm & 0xFF);
  Put16(record, at::kLengthMm, lengthMm);
  Put16(record, at::kTopMarginDots, dots.top);
  Put16(record, at::kBottomMarginDots, dots.bottom);
  Put16(record, at::kPrintLength, printLength);
  Put16(record, at::kPrintWidth, dots.printWidth);
  Put16(record, at::kPrintOffset, dots.printOffset);
  Put16(record, at::kFeedLength, feedLength);
  record.bytes[at::kMediaKind] = mediaKind;
  PutText(record, at::kSizeTextMm, at::kSizeTextMmBytes, mmText);
  PutText(record, at::kSizeTextInch, at::kSizeTextInchBytes, inchText);
  return 0;
}

std::string MediaCommandFileBytes(const MediaRecord& record) {
  std::string bytes(kMediaCommandHeader.begin(), kMediaCommandHeader.end());
  bytes.append(record.bytes.begin(), record.bytes.end());
  return bytes;
}

bool MediaRecordOfFile(std::string_view file, MediaRecord* record) {
  const std::string_view header(reinterpret_cast<const char*>(kMediaCommandHeader.data()),
                                kMediaCommandHeader.size());
  // The size is tested for equality first, so the copy below reads exactly one record. On failure
  // the caller's record is left untouched.
  if (file.size() != header.size() + kMediaRecordSize || file.substr(0, header.size()) != header)
    return false;
  std::memcpy(record->bytes.data(), file.data() + header.size(), kMediaRecordSize);
  return true;
}

MediaFields DecodeMediaRecord(const MediaRecord& record) {
  namespace at = media_offset;
  // Low byte first, giving 0 to 65535; the shift binds tighter than the OR.
  auto dots = [&](std::size_t offset) {
    return static_cast<int>(record.bytes[offset] | record.bytes[offset + 1] << 8);
  };
  MediaFields f;
  f.energyRank = record.bytes[at::kEnergyRank];
  f.widthMm = record.bytes[at::kWidthMm];
  f.lengthMm = dots(at::kLengthMm);
  // The cast brings back the sign: 0xFFF7 reads as 65527 and becomes -9.
  f.printOffset = static_cast<int16_t>(dots(at::kPrintOffset));
  f.printWidth = dots(at::kPrintWidth);
  f.printLength = dots(at::kPrintLength);
  f.feedLength = dots(at::kFeedLength);
  f.topDots = dots(at::kTopMarginDots);
  f.bottomDots = dots(at::kBottomMarginDots);
  f.markOffsetDots = dots(at::kMarkOffsetDots);
  f.markLengthDots = dots(at::kMarkLengthDots);
  f.mediaKind = record.bytes[at::kMediaKind];
  f.st = static_cast<int8_t>(record.bytes[at::kSt]);
  f.sd = static_cast<int8_t>(record.bytes[at::kSd]);
  return f;
}
