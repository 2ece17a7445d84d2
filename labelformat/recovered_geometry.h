// What the driver lines of a label format give back of the geometry the label tool added it
// with. The tables hold rounded values (points with two decimals, truncated dots), so each value
// is known only as an interval. A value is exact when every geometry inside the intervals gives
// the same result; otherwise it is the nearest one on the label tool's grid, which differs from
// the one added by no more than the tables' own rounding:
// - the whole millimetres of the width and length (what the companion program and the paper
//   information line take): the one inside the interval whose low bits the identifier records,
//   else the one the media command file records, else the truncated middle of the interval;
// - a margin: the two-decimal value (what the companion program takes) nearest the middle of its
//   interval; for margins given in hundredths of a millimetre that is always the one given;
// - the paper information dots: what the label tool computes from those whole millimetres and
//   margins, kept inside the interval the lines allow.
#pragma once

#include <optional>
#include <string>

#include "driver_lines.h"
#include "label_page_size.h"
#include "media_record.h"

// The geometry the imaging-area and paper-dimension lines give, on the label tool's grid.
struct TableGeometry {
  int widthMm = 0;  // whole millimetres
  int lengthMm = 0;
  double width = 0;  // the paper-dimension line's size, to two decimals
  double length = 0;
  double left = 0, top = 0, right = 0, bottom = 0;  // two decimals
  bool exact = false;  // the whole millimetres and every margin are pinned by the lines
};

// False when the lines do not hold a label's geometry (a count of numbers that is not the
// tables', a margin that only can be negative, a size beyond any label).
std::optional<TableGeometry> ReadTableGeometry(const std::string& id, const TaggedLine& area,
                                               const TaggedLine& dimension, const MediaFile& media);

struct RecoveredPageSize {
  LabelPageSize size;
  bool exact = false;  // byte for byte the page size the companion program wrote
};

// The format's page size as the companion program writes it, from its identifier, its
// imaging-area and paper-dimension lines and (for the whole millimetres, when the identifier
// does not settle them) its media command file.
std::optional<RecoveredPageSize> RecoverPageSize(const std::string& id, const std::string& name,
                                                 const TaggedLine& area,
                                                 const TaggedLine& dimension,
                                                 const MediaFile& media);

struct RecoveredLine {
  std::string text;  // newline included
  bool exact = false;
};

// The paper information line, from the same lines and the media command file.
std::optional<RecoveredLine> RecoverPaperInfoLine(const std::string& id, const std::string& name,
                                                  const TaggedLine& area,
                                                  const TaggedLine& dimension,
                                                  const MediaFile& media);

// Whether a good media command file holds the whole millimetres of the paper-dimension line.
// The label tool writes both from one size, the line in points with two decimals, the file
// truncated to whole millimetres; a file of another size is one that a replacement of the
// format wrote before it was cut short. True where the line leaves the size in doubt.
bool MediaFileFitsDimension(const TaggedLine& dimension, const MediaFile& media);

// The text of a value in millimetres to `decimals` places without trailing zeros ("62", "1.5",
// "0.25").
std::string MillimetreText(double mm, int decimals = 2);
