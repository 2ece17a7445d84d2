#include "format_file_writer.h"

#include <cmath>
#include <cstdint>

namespace {

// A whole number goes as an integer (62, not 62.0); any other as the shortest text that reads
// back as the same double, which for a value with a few decimals is those decimals.
nlohmann::ordered_json Number(double value) {
  if (value == std::floor(value) && std::abs(value) < 1e15)
    return static_cast<int64_t>(value);
  return value;
}

}  // namespace

nlohmann::ordered_json FormatFileEntry(const DeclaredFormat& format) {
  const LabelGeometry& g = format.geometry;
  const int32_t type = format.request.mediaType;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  auto put = [&](const char* key, double value, bool always) {
    if (always || value != 0)
      values[key] = Number(value);
  };
  values["name"] = format.request.labelName;
  put("width", g.width, true);
  put("length", g.length, true);
  put("gap", g.gap, false);
  put("top", g.topMargin, false);
  put("bottom", g.bottomMargin, false);
  put("left", g.leftMargin, false);
  put("right", g.rightMargin, false);
  if (type != kContinuousTape)
    values["type"] = MediaTypeName(type);
  put("mark", g.mark, type == kMediaWithMarks);
  put("mark_offset", g.markOffset, type == kMediaWithMarks);
  if (format.energyGiven)
    values["energy"] = format.request.energyRank;

  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  for (const char* key : kFormatFileKeys) {
    if (values.contains(key))
      entry[key] = values[key];
  }
  return entry;
}

std::string FormatFileText(const std::vector<nlohmann::ordered_json>& entries) {
  return nlohmann::ordered_json(entries).dump(2) + "\n";
}
