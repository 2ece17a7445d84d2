#include "record_margins.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "label_units.h"

namespace {

double Hundredths(double mm) {
  return std::round(mm * 100) / 100;
}

// The two-decimal margin with which the label tool builds a record whose `field` is `wanted`:
// of those within 0.3 mm of `estimate`, the one in the middle; the estimate when there is none.
double MatchingMargin(LabelGeometry geometry, double LabelGeometry::*margin, double estimate,
                      int MediaFields::*field, int wanted) {
  constexpr int kSteps = 30;
  std::vector<double> matching;
  for (int step = -kSteps; step <= kSteps; ++step) {
    const double candidate = Hundredths(estimate + step * 0.01);
    if (candidate < 0)
      continue;
    geometry.*margin = candidate;
    MediaRecord record;
    BuildMediaRecord(record, geometry, kDieCutLabel, 0, false, 0, 0);
    if (DecodeMediaRecord(record).*field == wanted)
      matching.push_back(candidate);
  }
  if (matching.empty())
    return std::max(Hundredths(estimate), 0.0);
  return matching[matching.size() / 2];
}

}  // namespace

RecordMargins MarginsOfRecord(const MediaFields& f, double width, double length,
                              std::optional<double> left) {
  RecordMargins m;
  m.top = Hundredths(MmOfDots(f.topDots));
  m.bottom = Hundredths(MmOfDots(f.bottomDots));
  LabelGeometry g;
  g.width = width;
  g.length = length;
  g.resolution = kPrinterResolution;
  g.headWidth = kPrinterHeadWidthDots;
  // printOffset = (head - labelDots) / 2, truncated toward zero.
  const double labelDots = kPrinterHeadWidthDots - 2.0 * f.printOffset;
  m.left = left ? Hundredths(*left)
                : MatchingMargin(g, &LabelGeometry::leftMargin, (width - MmOfDots(labelDots)) / 2,
                                 &MediaFields::printOffset, f.printOffset);
  g.leftMargin = m.left;
  m.right = MatchingMargin(g, &LabelGeometry::rightMargin, width - m.left - MmOfDots(f.printWidth),
                           &MediaFields::printWidth, f.printWidth);
  return m;
}
