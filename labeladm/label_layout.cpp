#include "label_layout.h"

#include "media_record.h"

LabelLayout LayoutOf(const DeclaredFormat& format) {
  const LabelGeometry& g = format.geometry;
  const MediaDots dots = ComputeMediaDots(g);
  const double mmPerDot = 25.4 / g.resolution;
  LabelLayout layout;
  layout.mediaType = format.request.mediaType;
  layout.width = g.width;
  layout.length = g.length;
  layout.left = g.leftMargin;
  layout.top = g.topMargin;
  layout.right = g.rightMargin;
  layout.bottom = g.bottomMargin;
  layout.printableWidth = g.width - g.leftMargin - g.rightMargin;
  layout.printableLength = g.length - g.topMargin - g.bottomMargin;
  layout.printableWidthDots = static_cast<int>(dots.printWidth);
  layout.printableLengthDots = static_cast<int>(dots.printLength);
  layout.paperInfoDots = PaperInfoDots(format.request, g);
  const bool dieCut = format.request.mediaType == kDieCutLabel;
  const bool marked = format.request.mediaType == kMediaWithMarks;
  layout.gap = dieCut ? g.gap : 0;
  layout.pitch = g.length + layout.gap;
  layout.mark = marked ? g.mark : 0;
  layout.markOffset = marked ? g.markOffset : 0;
  layout.headDots = static_cast<int>(g.headWidth);
  layout.headWidth = g.headWidth * mmPerDot;
  layout.printOffsetDots = static_cast<int>(dots.printOffset);
  layout.printStart = dots.printOffset * mmPerDot;
  layout.labelStart = layout.printStart - g.leftMargin;
  return layout;
}
