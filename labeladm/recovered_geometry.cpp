#include "recovered_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "label_id.h"
#include "media_record.h"

namespace {

// A value known to lie between lo and hi.
struct Interval {
  double lo = 0;
  double hi = 0;
};

// The millimetres that "%.2f" of their points gave `points`; the slack covers the rounding of
// the conversion itself.
Interval FromPoints(double points) {
  constexpr double kHalfUnit = 0.005 + 1e-9;
  return {(points - kHalfUnit) / 72 * 25.4, (points + kHalfUnit) / 72 * 25.4};
}

Interval Minus(Interval a, Interval b) {
  return {a.lo - b.hi, a.hi - b.lo};
}

// "%.2f" of a margin, when the whole interval gives the same text. A margin is never
// negative, so the slack below a margin of 0 does not count.
std::optional<double> TwoDecimals(Interval v) {
  if (v.hi < 0)
    return std::nullopt;
  char lo[64];
  char hi[64];
  snprintf(lo, sizeof lo, "%.2f", std::max(v.lo, 0.0));
  snprintf(hi, sizeof hi, "%.2f", v.hi);
  if (std::string(lo) != hi)
    return std::nullopt;
  return std::strtod(lo, nullptr);
}

// The whole millimetres inside the interval whose low bits the identifier recorded, when there
// is exactly one.
std::optional<int> WholeMm(Interval v, unsigned recorded, unsigned mask) {
  std::optional<int> found;
  for (double c = std::floor(v.lo); c <= std::floor(v.hi); ++c) {
    if (c < 1 || (static_cast<unsigned>(c) & mask) != recorded)
      continue;
    if (found)
      return std::nullopt;
    found = static_cast<int>(c);
  }
  return found;
}

unsigned HexField(const std::string& id, std::size_t at, std::size_t digits) {
  return static_cast<unsigned>(std::strtoul(id.substr(at, digits).c_str(), nullptr, 16));
}

struct Known {
  Interval width, length, left, top, right, bottom;
};

std::optional<Known> Read(const std::string& id, const TaggedLine& area,
                          const TaggedLine& dimension) {
  if (!IsLabelId(id) || area.numbers.size() != 4 || dimension.numbers.size() != 2)
    return std::nullopt;
  Known k;
  k.width = FromPoints(dimension.numbers[0]);
  k.length = FromPoints(dimension.numbers[1]);
  k.left = FromPoints(area.numbers[0]);
  k.top = FromPoints(area.numbers[1]);
  k.right = Minus(k.width, FromPoints(area.numbers[2]));
  k.bottom = Minus(k.length, FromPoints(area.numbers[3]));
  return k;
}

// Truncated dots of (whole - margins), when the interval gives one value.
std::optional<int> Dots(int whole, Interval margins) {
  double lo = (whole - margins.hi) / 25.4 * 203;
  double hi = (whole - margins.lo) / 25.4 * 203;
  if (std::trunc(lo) != std::trunc(hi))
    return std::nullopt;
  return static_cast<int>(std::trunc(lo));
}

// Whether the truncated whole millimetres of a size in the interval can have `recorded` as their
// low bits (mask); true where the interval is too wide or too large to tell.
bool MayTruncateTo(Interval v, unsigned recorded, unsigned mask) {
  const double first = std::floor(v.lo);
  const double last = std::floor(v.hi);
  if (!(first >= 0 && last - first <= 1 && last < 2147483647.0))
    return true;
  for (double c = first; c <= last; ++c) {
    if ((static_cast<unsigned>(c) & mask) == recorded)
      return true;
  }
  return false;
}

}  // namespace

std::optional<LabelPageSize> RecoverPageSize(const std::string& id, const std::string& name,
                                             const TaggedLine& area, const TaggedLine& dimension) {
  std::optional<Known> k = Read(id, area, dimension);
  if (!k)
    return std::nullopt;
  std::optional<int> width = WholeMm(k->width, HexField(id, 5, 2), 0xFF);
  std::optional<int> length = WholeMm(k->length, HexField(id, 7, 3), 0xFFF);
  std::optional<double> left = TwoDecimals(k->left);
  std::optional<double> top = TwoDecimals(k->top);
  std::optional<double> right = TwoDecimals(k->right);
  std::optional<double> bottom = TwoDecimals(k->bottom);
  if (!width || !length || !left || !top || !right || !bottom)
    return std::nullopt;
  LabelPageSize size;
  size.id = id;
  size.name = name;
  size.widthMm = *width;
  size.lengthMm = *length;
  size.leftMm = *left;
  size.topMm = *top;
  size.rightMm = *right;
  size.bottomMm = *bottom;
  return size;
}

std::optional<std::string> RecoverPaperInfoLine(const std::string& id, const std::string& name,
                                                const TaggedLine& area, const TaggedLine& dimension,
                                                const MediaFile& media) {
  std::optional<Known> k = Read(id, area, dimension);
  if (!k || media.state != MediaFileState::kGood)
    return std::nullopt;
  const std::size_t at = kMediaCommandHeader.size();
  auto byte = [&](std::size_t offset) {
    return static_cast<unsigned char>(media.bytes[at + offset]);
  };
  const int widthMm = byte(media_offset::kWidthMm);
  const int lengthMm = byte(media_offset::kLengthMm) | byte(media_offset::kLengthMm + 1) << 8;
  // The media record keeps the whole millimetres that the line was written from (the width in
  // its low 8 bits); they must agree with the identifier and the paper dimension.
  std::optional<int> width = WholeMm(k->width, HexField(id, 5, 2), 0xFF);
  std::optional<int> length = WholeMm(k->length, HexField(id, 7, 3), 0xFFF);
  if (!width || !length || (*width & 0xFF) != widthMm || *length != lengthMm)
    return std::nullopt;
  std::optional<int> across = Dots(*width, {k->left.lo + k->right.lo, k->left.hi + k->right.hi});
  std::optional<int> down = Dots(*length, {k->top.lo + k->bottom.lo, k->top.hi + k->bottom.hi});
  if (!across || !down)
    return std::nullopt;
  char text[256];
  snprintf(text, sizeof text, ":\t%d\t%d\n", *across, *down);
  return id + "/" + name + text;
}

bool MediaFileFitsDimension(const TaggedLine& dimension, const MediaFile& media) {
  if (media.state != MediaFileState::kGood || dimension.numbers.size() != 2)
    return true;
  const std::size_t at = kMediaCommandHeader.size();
  auto byte = [&](std::size_t offset) {
    return static_cast<unsigned char>(media.bytes[at + offset]);
  };
  const unsigned widthMm = byte(media_offset::kWidthMm);
  const unsigned lengthMm = byte(media_offset::kLengthMm) | byte(media_offset::kLengthMm + 1) << 8;
  return MayTruncateTo(FromPoints(dimension.numbers[0]), widthMm, 0xFF) &&
         MayTruncateTo(FromPoints(dimension.numbers[1]), lengthMm, 0xFFFF);
}
