/*
 * Builds and checks label identifiers; the time is passed in, so equal arguments give equal
 * identifiers.
 */
#include "label_id.h"

#include <cstdio>
#include <sys/time.h>

LabelTime LabelClockNow() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return {static_cast<long>(now.tv_sec), static_cast<long>(now.tv_usec)};
}

std::string MakeLabelId(std::size_t nameLength, int widthMm, int lengthMm, LabelTime when) {
  char id[kLabelIdLength + 1];
  // The values are masked because %02X sets a minimum width, not a maximum: 300 would print as 12C
  // and shift the later fields, while its low 8 bits print as 2C.
  snprintf(id, sizeof id, "%s%02X%02X%03X%01X%04X", "VnL", static_cast<unsigned>(nameLength & 0xFF),
           static_cast<unsigned>(widthMm) & 0xFFu, static_cast<unsigned>(lengthMm) & 0xFFFu,
           static_cast<unsigned>(when.seconds) & 0xFu,
           static_cast<unsigned>(when.microseconds) & 0xFFFFu);
  return id;
}

bool IsLabelId(std::string_view text) {
  if (text.size() != kLabelIdLength || text.substr(0, kLabelIdPrefix.size()) != kLabelIdPrefix)
    return false;
  for (char c : text.substr(kLabelIdPrefix.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
      return false;
  }
  return true;
}
