// The constraint lines that keep the "*VnMargin" option of a label printer's PPD from choosing
// a margin that would eat up the label: for a page size, every margin from about half its size
// (at least 3) up to 30 is forbidden. The label tool's SetConstraints and the companion both
// write these lines, so that a PPD holds the same lines whichever of the two wrote them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kSmallestForbiddenMargin = 3;
inline constexpr int kLargestMarginChoice = 30;

// The forbidden margins in ascending order; none when half the size is above 30.
std::vector<int> ForbiddenMargins(int size);

// "*UIConstraints:\t*VnMargin %d\t*PageSize %s", ended with lineEnd.
std::string MarginConstraintLine(std::string_view pageSize, int margin,
                                 std::string_view lineEnd = "\n");
