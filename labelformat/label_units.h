// The units a label format's files count in: millimetres on the command line and in the format
// file, the printer's dots (203 to the inch) in the media record and the paper information line,
// PostScript points (72 to the inch) in the size tables and the PPD.
#pragma once

#include "label_request.h"

inline double PointsOfMm(double mm) {
  return mm / 25.4 * 72;
}

inline double MmOfPoints(double points) {
  return points / 72 * 25.4;
}

// Not rounded: callers truncate or round as their file does.
inline double DotsOfMm(double mm) {
  return mm / 25.4 * kPrinterResolution;
}

inline double MmOfDots(double dots) {
  return dots * 25.4 / kPrinterResolution;
}
