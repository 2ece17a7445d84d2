#include "label_checks.h"

#include "driver_lines.h"
#include "media_sizes.h"
#include "ppd_text.h"

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    // Where plain char is signed, a byte such as 0xC3 would be negative and count as below 0x20;
    // the cast lets names with non-ASCII letters pass.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F)
      return true;
  }
  return false;
}

bool CheckNewLabelName(std::string_view name, std::string* err) {
  std::string reason;
  if (name.empty())
    reason = "the name is empty";
  else if (name.size() > kMaxLabelNameBytes)
    reason = "the name is longer than 99 bytes";
  else if (name.find('/') != std::string_view::npos)
    reason = "the name contains \"/\"";
  else if (HasControlCharacter(name))
    reason = "the name contains a control character";
  else if (name.find(kCustomTapeSection) != std::string_view::npos)
    reason = std::string("the name holds the section line ") + kCustomTapeSection +
             ", after which every addition would write its entry again";
  else if (IsStandardMediaSizeText(name))
    reason = "the name is the standard media size " + std::string(name) +
             ", which the print settings tool selects in its place";
  else if (!FitsEveryQueue(name, &reason))
    reason += " (a queue's page size has the name as its translation string)";
  if (!reason.empty() && err != nullptr)
    *err = reason;
  return reason.empty();
}

bool MarksComplete(int32_t mediaType, bool markGiven, bool markOffsetGiven) {
  return mediaType != kMediaWithMarks || (markGiven && markOffsetGiven);
}

GeometryFault CheckLabelGeometry(const LabelRequest& request, const LabelGeometry& geometry,
                                 Refusal& refusal) {
  if (!WidthFits(geometry, &refusal.breach))
    return GeometryFault::kPastLimit;
  MarginRange& range = refusal.range;
  if (geometry.width > kHeadWidthMm) {
    // Each margin must cover at least half of what overhangs the head, and 52.05123 is half the
    // head's width, so the upper end is half the label. A 110 mm label allows about 2.95 to 55 mm.
    range.lower = static_cast<float>((geometry.width - kHeadWidthMm) * 0.5);
    range.upper = range.lower + 52.05123;
    if (geometry.leftMargin < range.lower || geometry.leftMargin > range.upper ||
        geometry.rightMargin < range.lower || geometry.rightMargin > range.upper)
      return GeometryFault::kMarginError;
  }
  if (request.mediaType == kContinuousTape) {
    // Tape is measured by the request's whole millimetres, other media by the exact length in the
    // geometry.
    if (request.lengthMm < 12)
      return GeometryFault::kTooShortTape;
  } else if (geometry.length < 6.4) {
    return GeometryFault::kTooShortLabel;
  }
  if (!FitsTheRecord(request, geometry, &refusal.breach))
    return GeometryFault::kPastLimit;
  return GeometryFault::kNone;
}
