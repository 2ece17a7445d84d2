#include "margin_constraints.h"

std::vector<int> ForbiddenMargins(int size) {
  // Truncates toward zero, also for negative sizes; the sum is wide enough for the largest size.
  int first = static_cast<int>((static_cast<long long>(size) + 1) / 2);
  if (first < kSmallestForbiddenMargin)
    first = kSmallestForbiddenMargin;
  std::vector<int> margins;
  for (int margin = first; margin <= kLargestMarginChoice; ++margin)
    margins.push_back(margin);
  return margins;
}

std::string MarginConstraintLine(std::string_view pageSize, int margin, std::string_view lineEnd) {
  std::string line = "*UIConstraints:\t*VnMargin " + std::to_string(margin) + "\t*PageSize ";
  line.append(pageSize);
  line.append(lineEnd);
  return line;
}
