// The standard media sizes of the label printers, as the settings file and the print settings
// tool's -media name them, and the two sizes a selection falls back to.
#pragma once

#include <cstddef>
#include <string_view>

// Die-cut sizes are written with a lower-case "x", continuous widths with "X1".
inline constexpr const char* kStandardMediaSizes[] = {"76x26", "51x26", "102x50", "102x152",
                                                      "58X1",  "76X1",  "90X1",   "102X1"};

// Whether `value` is one of the standard sizes: a label format of that name could never be
// selected, since -media takes the standard size first.
constexpr bool IsStandardMediaSizeText(std::string_view value) {
  for (const char* size : kStandardMediaSizes) {
    if (value == size)
      return true;
  }
  return false;
}

// The two fallbacks differ because they are two tools' answers to two different events, each
// what the driver has always done and what the print filter and the files in use expect:
// - a removal of a label format rewrites every settings line that selects it to this size;
inline constexpr const char* kRemovedFormatMediaSize = "90X1";
// - the print settings tool, reading a selection of an identifier that no label entry has any
//   more (a format taken out by hand, never by a removal, which resets it), selects this one,
//   the narrowest continuous size, which every model can print on.
inline constexpr const char* kUnknownFormatMediaSize = "58X1";

// The position of a standard size among kStandardMediaSizes, -1 for any other text.
constexpr int StandardMediaSizeIndex(std::string_view value) {
  for (std::size_t i = 0; i < std::size(kStandardMediaSizes); ++i) {
    if (value == kStandardMediaSizes[i])
      return static_cast<int>(i);
  }
  return -1;
}
