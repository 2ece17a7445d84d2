// A label format as the label tool takes it, and the numbers of a table line as the inventory
// reads them: what the tests of rebuilding lines from other lines start from.
#pragma once

#include <string>
#include <string_view>

#include "driver_lines.h"
#include "label_request.h"

// The format with this size, these margins and media type (a die-cut label with a gap of 3 mm,
// marks of 4 mm at 1.5 mm), at the printer's resolution.
inline DeclaredFormat LabelToolFormat(const std::string& name, double width, double length,
                                      double left, double top, double right, double bottom,
                                      int32_t type) {
  DeclaredFormat format;
  format.request.labelName = name;
  format.request.widthMm = static_cast<int32_t>(width);
  format.request.lengthMm = static_cast<int32_t>(length);
  format.request.mediaType = type;
  LabelGeometry& g = format.geometry;
  g.width = width;
  g.length = length;
  g.leftMargin = left;
  g.topMargin = top;
  g.rightMargin = right;
  g.bottomMargin = bottom;
  g.gap = type == kDieCutLabel ? 3 : 0;
  g.mark = type == kMediaWithMarks ? 4 : 0;
  g.markOffset = type == kMediaWithMarks ? 1.5 : 0;
  g.resolution = kPrinterResolution;
  g.headWidth = kPrinterHeadWidthDots;
  return format;
}

// The numbers after the ':' of a table or paper information line, which must outlive it.
inline TaggedLine TableLine(const std::string& line) {
  TaggedLine tagged;
  tagged.numberText = std::string_view(line).substr(line.find(':') + 1);
  return tagged;
}
