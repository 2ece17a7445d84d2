#include "margin_constraints.h"

#include <string>

std::string MarginConstraints(std::string_view pageSize, int size, std::string_view lineEnd) {
  int first = (size + 1) / 2;  // truncates toward zero, also for negative sizes
  if (first < 3) first = 3;
  std::string lines;
  for (int margin = first; margin <= kLargestMarginChoice; ++margin) {
    lines += "*UIConstraints:\t*VnMargin " + std::to_string(margin) + "\t*PageSize ";
    lines.append(pageSize);
    lines.append(lineEnd);
  }
  return lines;
}
