// A label format as the tools take it: the request record (model, queue, label format name and
// its whole-millimetre size and printer settings) and the geometry block (the real-valued sizes
// in millimetres plus the printer's resolution and head width). The label tool hands both by
// value to its operations, which never change the caller's copy.
#pragma once

#include <cstdint>
#include <string>

#include "label_id.h"

inline constexpr std::size_t kMaxPrinterNameBytes = 2047;

struct LabelRequest {
  std::string modelDir;
  std::string printerName;
  std::string labelName;
  int32_t widthMm = 0;
  int32_t lengthMm = 0;
  int32_t mediaType = 0;
  int32_t energyRank = 0;
  int8_t st = 0;
  int8_t sd = 0;
};

// Media types of -S.
inline constexpr int32_t kContinuousTape = 0;
inline constexpr int32_t kDieCutLabel = 1;
inline constexpr int32_t kMediaWithMarks = 2;

// The printer's resolution in dots per inch and its print head's width in dots: what every media
// record is built for.
inline constexpr double kPrinterResolution = 203.0;
inline constexpr double kPrinterHeadWidthDots = 832.0;

struct LabelGeometry {
  double gap = 0;
  double width = 0;
  double length = 0;
  double topMargin = 0;
  double bottomMargin = 0;
  double leftMargin = 0;
  double rightMargin = 0;
  double mark = 0;
  double markOffset = 0;
  double resolution = 0;
  double headWidth = 0;
};

// A whole label format as it is declared to the tools, on the label tool's command line or in a
// format file.
struct DeclaredFormat {
  LabelRequest request;    // labelName, widthMm, lengthMm, mediaType, energyRank
  LabelGeometry geometry;  // resolution and head width of the printer included
  bool energyGiven = false;
};
