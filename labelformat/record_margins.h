// What a media record gives back of the margins the label tool built it with. The record holds
// the top and bottom margins in dots; the left one only through where printing starts on the
// head (half the head less the label's dots, one left margin in), the right one through the
// width printed. Each comes back to the hundredth of a millimetre, as the label tool takes it,
// and builds a record with the same dots.
#pragma once

#include <optional>

#include "media_record.h"

struct RecordMargins {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The margins of the record's fields for a label of this width and length in millimetres.
// `left`, when given, is the left margin as the imaging-area line has it.
RecordMargins MarginsOfRecord(const MediaFields& fields, double width, double length,
                              std::optional<double> left);
