// Where a label format puts things, in millimetres, as the printer takes them from its media
// record: the label and its printable area, the pitch to the next label, the mark, and the place
// of the label under the print head. The label is centred on the head and printing starts one
// left margin inside its left edge, at the record's print offset; a label wider than the head
// reaches past its ends.
#pragma once

#include "driver_lines.h"
#include "format_file.h"

struct LabelLayout {
  int32_t mediaType = 0;
  double width = 0, length = 0;
  double left = 0, top = 0, right = 0, bottom = 0;      // margins
  double printableWidth = 0, printableLength = 0;       // between the margins
  int printableWidthDots = 0, printableLengthDots = 0;  // as the media record prints them
  // As the paper information line has them: from the whole millimetres of width and length.
  PrintableDots paperInfoDots;
  // From one label's top edge to the next one's: length and gap for die-cut labels, the length
  // alone for tape and marked media (whose record leaves the gap out of the feed).
  double pitch = 0;
  double gap = 0;                   // die-cut labels only
  double mark = 0, markOffset = 0;  // marked media only
  double headWidth = 0;             // the print head, in millimetres and dots
  int headDots = 0;
  int printOffsetDots = 0;  // the head's dot where printing starts
  double printStart = 0;    // where printing starts, from the head's first dot
  double labelStart = 0;    // the label's left edge, from the head's first dot (below 0: before it)
};

LabelLayout LayoutOf(const DeclaredFormat& format);
