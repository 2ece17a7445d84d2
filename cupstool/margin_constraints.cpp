/*
 * Lists the margins a page size rules out, from half the size upwards, and formats the PPD
 * constraint line for one of them.
 */
#include "margin_constraints.h"

std::vector<int> ForbiddenMargins(int size) {
  int first = (size + 1) / 2;  // truncates toward zero, also for negative sizes
  if (first < 3) first = 3;
  std::vector<int> margins;
  // Empty when first lies above the largest choice.
  for (int margin = first; margin <= kLargestMarginChoice; ++margin) margins.push_back(margin);
  return margins;
}

std::string MarginConstraintLine(std::string_view pageSize, int margin, std::string_view lineEnd) {
  std::string line = "*UIConstraints:\t*VnMargin " + std::to_string(margin) + "\t*PageSize ";
  line.append(pageSize);
  line.append(lineEnd);
  return line;
}
