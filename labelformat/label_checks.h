// What a new label format must be before it is added: a name that can stand in the driver
// files, the mark and its offset for media with marks, and a geometry the printer takes (the
// margins of a label wider than the print head, the least length, the media record's limits).
// The label tool holds its command line to these checks, vnlabeladm every entry of a format file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "label_limits.h"
#include "label_request.h"

// Whether the text holds a line end or another control character: in a name it would split or
// corrupt the lines of the driver files.
bool HasControlCharacter(std::string_view text);

// Whether `name` may name a new label format: 1 to 99 bytes, no "/" (it ends the identifier in
// the label entry line), no control character (a line end would split a driver file's line), not
// holding the "[CustomTape]" section line (every addition inserts its entry after each line that
// holds it), not a standard media size (-media would select the standard size), and a name every
// queue can hold (FitsEveryQueue). The one check of every way a format comes in: the label tool's
// command line and each entry of a format file. False with the reason in *err.
bool CheckNewLabelName(std::string_view name, std::string* err);

// Whether the mark and its offset are given where the media type needs them (media with marks).
bool MarksComplete(int32_t mediaType, bool markGiven, bool markOffsetGiven);

// The widest label the 832-dot head prints at 203 dots per inch, in millimetres.
inline constexpr float kHeadWidthMm = 104.10246f;

struct MarginRange {
  float lower = 0;
  double upper = 0;
};

// Why an add request is refused: `range` is filled for a margin error, `breach` for a value
// past its limit.
struct Refusal {
  MarginRange range;
  LimitBreach breach;
};

enum class GeometryFault {
  kNone,
  kMarginError,  // left or right margin outside the range a label wider than the head allows
  kTooShortTape,
  kTooShortLabel,
  kPastLimit,
};

// The first fault of the geometry of an add request, in this order: the width past the record's
// limit, the margins of a label wider than the print head, a continuous tape shorter than 12
// whole millimetres or a label shorter than 6.4 mm, a value past the record's limits.
GeometryFault CheckLabelGeometry(const LabelRequest& request, const LabelGeometry& geometry,
                                 Refusal& refusal);
