#include "recovered_geometry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver_lines.h"
#include "label_id.h"
#include "label_units.h"
#include "media_record.h"

namespace {

// Sizes beyond this many millimetres are no label's; they stop the search for whole
// millimetres from running away on a damaged line.
constexpr double kLargestSize = 1e6;

// A value known to lie between lo and hi.
struct Interval {
  double lo = 0;
  double hi = 0;
  double middle() const { return (lo + hi) / 2; }
};

// The millimetres that "%.2f" of their points gave `points`; the slack covers the rounding of
// the conversion itself.
Interval FromPoints(double points) {
  constexpr double kHalfUnit = 0.005 + 1e-9;
  return {MmOfPoints(points - kHalfUnit), MmOfPoints(points + kHalfUnit)};
}

Interval Minus(Interval a, Interval b) {
  return {a.lo - b.hi, a.hi - b.lo};
}

Interval Plus(Interval a, Interval b) {
  return {a.lo + b.lo, a.hi + b.hi};
}

// A value rounded to two decimals as "%.2f" rounds it (what the companion program is given);
// never -0.
double TwoDecimals(double value) {
  char text[64];
  snprintf(text, sizeof text, "%.2f", value > 0 ? value : 0.0);
  return std::strtod(text, nullptr);
}

struct Recovered {
  double value = 0;
  bool exact = false;
};

// A margin: the two-decimal value nearest the middle of its interval, exact when the whole
// interval rounds to it. A margin is never negative, so the slack below 0 does not count; an
// interval wholly below 0 is no margin, nor is one beyond any label, infinite or not a number.
std::optional<Recovered> Margin(Interval v) {
  if (!(v.hi >= 0 && v.hi < kLargestSize))
    return std::nullopt;
  return Recovered{TwoDecimals(v.middle()), TwoDecimals(v.lo) == TwoDecimals(v.hi)};
}

// The whole millimetres of a size in the interval: the only candidate whose low bits (mask) the
// identifier recorded, else the only one the media command file recorded, else the truncated
// middle.
std::optional<Recovered> WholeMm(Interval v, unsigned idBits, unsigned idMask,
                                 std::optional<unsigned> mediaBits, unsigned mediaMask) {
  if (!(v.hi >= 1 && v.lo < kLargestSize))
    return std::nullopt;
  std::vector<int> byId;
  std::vector<int> byMedia;
  for (double c = std::max(std::floor(v.lo), 1.0); c <= std::floor(v.hi); ++c) {
    const unsigned bits = static_cast<unsigned>(c);
    if ((bits & idMask) == idBits)
      byId.push_back(static_cast<int>(c));
    if (mediaBits && (bits & mediaMask) == *mediaBits)
      byMedia.push_back(static_cast<int>(c));
  }
  if (byId.size() == 1)
    return Recovered{static_cast<double>(byId.front()), true};
  if (byMedia.size() == 1)
    return Recovered{static_cast<double>(byMedia.front()), true};
  return Recovered{std::max(std::trunc(v.middle()), 1.0), false};
}

// The whole millimetres a good media command file records: the width's low 8 bits, the length's
// low 16 bits.
struct MediaWholeMm {
  unsigned width = 0;
  unsigned length = 0;
};

std::optional<MediaWholeMm> WholeMmOf(const MediaFile& media) {
  MediaRecord record;
  if (media.state != MediaFileState::kGood || !MediaRecordOfFile(media.bytes, &record))
    return std::nullopt;
  const MediaFields fields = DecodeMediaRecord(record);
  return MediaWholeMm{static_cast<unsigned>(fields.widthMm),
                      static_cast<unsigned>(fields.lengthMm)};
}

// What the two table lines say, as intervals.
struct Known {
  Interval width, length, left, top, right, bottom;
};

std::optional<Known> Read(const std::string& id, const TaggedLine& area,
                          const TaggedLine& dimension) {
  const std::vector<double> a = TableNumbers(area);
  const std::vector<double> d = TableNumbers(dimension);
  if (!IsLabelId(id) || a.size() != 4 || d.size() != 2)
    return std::nullopt;
  Known k;
  k.width = FromPoints(d[0]);
  k.length = FromPoints(d[1]);
  k.left = FromPoints(a[0]);
  k.top = FromPoints(a[1]);
  k.right = Minus(k.width, FromPoints(a[2]));
  k.bottom = Minus(k.length, FromPoints(a[3]));
  return k;
}

struct Nearest {
  Known known;
  TableGeometry geometry;
  bool wholeExact = false;  // the whole millimetres are pinned
};

std::optional<Nearest> NearestGeometry(const std::string& id, const TaggedLine& area,
                                       const TaggedLine& dimension, const MediaFile& media) {
  std::optional<Known> k = Read(id, area, dimension);
  if (!k)
    return std::nullopt;
  std::optional<MediaWholeMm> recorded = WholeMmOf(media);
  std::optional<Recovered> width =
      WholeMm(k->width, static_cast<unsigned>(LabelIdWidthMm(id)), 0xFF,
              recorded ? std::optional<unsigned>(recorded->width) : std::nullopt, 0xFF);
  std::optional<Recovered> length =
      WholeMm(k->length, static_cast<unsigned>(LabelIdLengthMm(id)), 0xFFF,
              recorded ? std::optional<unsigned>(recorded->length) : std::nullopt, 0xFFFF);
  std::optional<Recovered> left = Margin(k->left);
  std::optional<Recovered> top = Margin(k->top);
  std::optional<Recovered> right = Margin(k->right);
  std::optional<Recovered> bottom = Margin(k->bottom);
  if (!width || !length || !left || !top || !right || !bottom)
    return std::nullopt;
  Nearest n{*k, {}, width->exact && length->exact};
  TableGeometry& g = n.geometry;
  g.widthMm = static_cast<int>(width->value);
  g.lengthMm = static_cast<int>(length->value);
  g.width = TwoDecimals(k->width.middle());
  g.length = TwoDecimals(k->length.middle());
  g.left = left->value;
  g.top = top->value;
  g.right = right->value;
  g.bottom = bottom->value;
  g.exact = n.wholeExact && left->exact && top->exact && right->exact && bottom->exact;
  return n;
}

// Truncated dots of (whole - margins) for every margin sum in the interval.
struct DotRange {
  int lo = 0;
  int hi = 0;
};

DotRange Dots(int whole, Interval margins) {
  return {static_cast<int>(std::trunc(DotsOfMm(whole - margins.hi))),
          static_cast<int>(std::trunc(DotsOfMm(whole - margins.lo)))};
}

int Within(int value, DotRange range) {
  return std::min(std::max(value, range.lo), range.hi);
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

std::optional<TableGeometry> ReadTableGeometry(const std::string& id, const TaggedLine& area,
                                               const TaggedLine& dimension,
                                               const MediaFile& media) {
  std::optional<Nearest> n = NearestGeometry(id, area, dimension, media);
  if (!n)
    return std::nullopt;
  return n->geometry;
}

std::optional<RecoveredPageSize> RecoverPageSize(const std::string& id, const std::string& name,
                                                 const TaggedLine& area,
                                                 const TaggedLine& dimension,
                                                 const MediaFile& media) {
  std::optional<TableGeometry> g = ReadTableGeometry(id, area, dimension, media);
  if (!g)
    return std::nullopt;
  RecoveredPageSize page;
  page.size.id = id;
  page.size.name = name;
  page.size.widthMm = g->widthMm;
  page.size.lengthMm = g->lengthMm;
  page.size.leftMm = g->left;
  page.size.topMm = g->top;
  page.size.rightMm = g->right;
  page.size.bottomMm = g->bottom;
  page.exact = g->exact;
  return page;
}

std::optional<RecoveredLine> RecoverPaperInfoLine(const std::string& id, const std::string& name,
                                                  const TaggedLine& area,
                                                  const TaggedLine& dimension,
                                                  const MediaFile& media) {
  std::optional<Nearest> n = NearestGeometry(id, area, dimension, media);
  if (!n)
    return std::nullopt;
  const TableGeometry& g = n->geometry;
  LabelRequest request;
  request.widthMm = g.widthMm;
  request.lengthMm = g.lengthMm;
  LabelGeometry geometry;
  geometry.leftMargin = g.left;
  geometry.rightMargin = g.right;
  geometry.topMargin = g.top;
  geometry.bottomMargin = g.bottom;
  const PrintableDots nearest = PaperInfoDots(request, geometry);
  const DotRange across = Dots(g.widthMm, Plus(n->known.left, n->known.right));
  const DotRange down = Dots(g.lengthMm, Plus(n->known.top, n->known.bottom));
  RecoveredLine line;
  line.text =
      PaperInfoLine(id, name, {Within(nearest.width, across), Within(nearest.length, down)});
  // The dots are counted from the whole millimetres, which must be pinned as well.
  line.exact = n->wholeExact && across.lo == across.hi && down.lo == down.hi;
  return line;
}

bool MediaFileFitsDimension(const TaggedLine& dimension, const MediaFile& media) {
  std::optional<MediaWholeMm> recorded = WholeMmOf(media);
  if (!recorded)
    return true;
  const std::vector<double> d = TableNumbers(dimension);
  if (d.size() != 2)
    return true;
  return MayTruncateTo(FromPoints(d[0]), recorded->width, 0xFF) &&
         MayTruncateTo(FromPoints(d[1]), recorded->length, 0xFFFF);
}

std::string MillimetreText(double mm, int decimals) {
  char text[64];
  snprintf(text, sizeof text, "%.*f", decimals, mm);
  std::string s = text;
  if (s.find('.') == std::string::npos)
    return s;
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.')
    s.pop_back();
  return s;
}
