// The largest values of a label format: what the printer's media record holds without wrapping,
// and margins that leave a printable area. The label tool and the format files of vnlabeladm
// both hold a format to these checks.
#pragma once

#include <string>

#include "label_request.h"

// The media record keeps the width's whole millimetres in one byte: a width must be less than
// this.
inline constexpr int kWidthMmBound = 256;
// Dot values are 16-bit fields: 65535 dots at 203 dpi are 8199.99 mm. Distances of at most this
// many millimetres fit, alone and as length plus gap (each rounded to whole dots on its own).
inline constexpr int kMaxDistanceMm = 8199;
// The energy rank is one byte of the record.
inline constexpr int kMaxEnergyRank = 255;

enum class LimitedValue {
  kWidth,
  kLength,
  kGap,
  kMark,
  kMarkOffset,
  kLengthPlusGap,
  kEnergy,
  kLeftPlusRight,
  kTopPlusBottom,
};

// What a value must be to stay within `limit`.
enum class Bound {
  kAtMost,
  kLessThan,
  // Margins less than the size that still leave no whole dot to print on.
  kLeavingADot,
};

struct LimitBreach {
  LimitedValue value = LimitedValue::kWidth;
  Bound bound = Bound::kAtMost;
  int limit = 0;
};

// "must be at most 255", "must be less than 50", "must leave at least one dot to print of the 50".
std::string LimitText(const LimitBreach& breach);

// How a program names a limited value: `title` heads the label tool's message block, `options`
// names its options, `keys` the format file's keys; `unit` follows the limit.
struct LimitNames {
  const char* title;
  const char* options;
  const char* keys;
  const char* unit;
};
const LimitNames& NamesOf(LimitedValue value);

// Whether the width fits the record. Checked before anything computes with the width, so that
// no message shows the arithmetic of an absurd width.
bool WidthFits(const LabelGeometry& geometry, LimitBreach* breach);

// Whether the length, the distances, the label pitch and the energy rank of an add request fit
// the record, and the margins leave a printable area: less than the whole millimetres of width
// and length that the paper information line counts, and at least one dot there and in the
// record. False with the first breach.
bool FitsTheRecord(const LabelRequest& request, const LabelGeometry& geometry, LimitBreach* breach);
