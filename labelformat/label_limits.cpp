/*
 * Holds a format's sizes, energy rank and margins to what the media record and the paper
 * information line can carry. WidthFits is a separate step that callers run first, because
 * FitsTheRecord does not test the width's limit. A failed check fills a LimitBreach, which
 * LimitText and NamesOf turn into the wording of a message.
 */
#include "label_limits.h"

#include "driver_lines.h"
#include "media_record.h"

namespace {

// NamesOf indexes this table by the value of LimitedValue, so the rows must stay in the order of
// that enumeration.
constexpr LimitNames kNames[] = {
    {"Width", "Width [-w]", "width", "mm"},
    {"Length", "Length [-h]", "length", "mm"},
    {"Gap", "Gap [-g]", "gap", "mm"},
    {"Mark", "Mark [-m]", "mark", "mm"},
    {"Mark offset", "Mark Offset [-o]", "mark_offset", "mm"},
    {"Length", "Length [-h] + Gap [-g]", "length and gap together", "mm"},
    {"Energy", "Energy Rank [-e]", "energy", ""},
    {"Margin", "Left Margin [-l] + Right Margin [-r]", "left and right margins together", "mm"},
    {"Margin", "Top Margin [-t] + Bottom Margin [-b]", "top and bottom margins together", "mm"},
};

// Returns false in every case, so that a check can record its breach and fail in one statement.
// `breach` must not be null.
bool Breach(LimitBreach* breach, LimitedValue value, Bound bound, int limit) {
  *breach = {value, bound, limit};
  return false;
}

// Whether the margins leave at least one dot in the paper information line and in the media
// record (whose printable length is 0 for continuous tape); each rounds its own way.
bool LeavesADot(const LabelRequest& request, const LabelGeometry& geometry, LimitBreach* breach) {
  // The copy gets the printer's resolution and head width, so the dots do not depend on what the
  // caller's geometry has in those fields.
  LabelGeometry printer = geometry;
  printer.resolution = kPrinterResolution;
  printer.headWidth = kPrinterHeadWidthDots;
  const MediaDots record = ComputeMediaDots(printer);
  const PrintableDots paperInfo = PaperInfoDots(request, geometry);
  // Margins can be less than the size and still fail here: 29.9 mm of margins on 30 mm leave 0.1
  // mm, which is 0.8 dots and truncates to 0.
  if (paperInfo.width < 1 || record.printWidth < 1)
    return Breach(breach, LimitedValue::kLeftPlusRight, Bound::kLeavingADot, request.widthMm);
  if (paperInfo.length < 1 || (request.mediaType != kContinuousTape && record.printLength < 1))
    return Breach(breach, LimitedValue::kTopPlusBottom, Bound::kLeavingADot, request.lengthMm);
  return true;
}

}  // namespace

const LimitNames& NamesOf(LimitedValue value) {
  return kNames[static_cast<int>(value)];
}

std::string LimitText(const LimitBreach& breach) {
  const char* relation = breach.bound == Bound::kAtMost ? "must be at most "
                         : breach.bound == Bound::kLessThan
                             ? "must be less than "
                             : "must leave at least one dot to print of the ";
  return relation + std::to_string(breach.limit);
}

bool WidthFits(const LabelGeometry& geometry, LimitBreach* breach) {
  // A width of 255.9 mm passes, as its 255 whole millimetres fit in a byte; 256 would not.
  if (geometry.width >= kWidthMmBound)
    return Breach(breach, LimitedValue::kWidth, Bound::kLessThan, kWidthMmBound);
  return true;
}

bool FitsTheRecord(const LabelRequest& request, const LabelGeometry& geometry,
                   LimitBreach* breach) {
  const struct {
    LimitedValue value;
    double mm;
  } distances[] = {{LimitedValue::kLength, geometry.length},
                   {LimitedValue::kGap, geometry.gap},
                   {LimitedValue::kMark, geometry.mark},
                   {LimitedValue::kMarkOffset, geometry.markOffset}};
  for (const auto& distance : distances) {
    // The order of the list decides which breach is reported when several distances are too long.
    if (distance.mm > kMaxDistanceMm)
      return Breach(breach, distance.value, Bound::kAtMost, kMaxDistanceMm);
  }
  // The label pitch: length plus gap, but the length alone for media with marks and nothing
  // for continuous tape.
  const bool gapInPitch = request.mediaType != kContinuousTape &&
                          request.mediaType != kMediaWithMarks;
  // Each part can pass alone while the sum does not: 8000 mm and a 300 mm gap make 8300 mm, about
  // 66335 dots, more than 16 bits hold.
  if (gapInPitch && geometry.length + geometry.gap > kMaxDistanceMm)
    return Breach(breach, LimitedValue::kLengthPlusGap, Bound::kAtMost, kMaxDistanceMm);
  if (request.energyRank > kMaxEnergyRank)
    return Breach(breach, LimitedValue::kEnergy, Bound::kAtMost, kMaxEnergyRank);
  // The paper information line counts the printable area from the whole millimetres.
  if (geometry.leftMargin + geometry.rightMargin >= request.widthMm)
    return Breach(breach, LimitedValue::kLeftPlusRight, Bound::kLessThan, request.widthMm);
  if (geometry.topMargin + geometry.bottomMargin >= request.lengthMm)
    return Breach(breach, LimitedValue::kTopPlusBottom, Bound::kLessThan, request.lengthMm);
  return LeavesADot(request, geometry, breach);
}
