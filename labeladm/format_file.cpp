#include "format_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "file_io.h"
#include "label_checks.h"
#include "printable_name.h"

using nlohmann::json;

namespace {

struct TypeName {
  const char* name;
  int32_t mediaType;
};
constexpr TypeName kTypes[] = {
    {"continuous", kContinuousTape}, {"die-cut", kDieCutLabel}, {"marks", kMediaWithMarks}};

// An entry that gives a key twice says two things, and the parser would keep only the last.
struct DuplicateKey {
  // Index in the array, with a meaning only when `key` is set.
  std::size_t entry = 0;
  std::string key;  // empty when no entry gives a key twice
};

// Parses the text (throwing the library's exceptions) and finds the first key given twice.
json ParseNotingDuplicateKeys(std::string_view text, DuplicateKey* found) {
  std::size_t entry = 0;  // entries of the array finished so far
  std::set<std::string> keys;
  // The parser reports depth 0 for the outer array, 1 for an element's start, end or plain value,
  // and 2 for the keys of an element that is an object. Keys of objects nested deeper are not
  // watched.
  json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
    using Event = json::parse_event_t;
    if (depth == 1 && event == Event::object_start) {
      keys.clear();
    } else if (depth == 2 && event == Event::key && found->key.empty()) {
      if (!keys.insert(parsed.get<std::string>()).second) {
        found->entry = entry;
        found->key = parsed.get<std::string>();
      }
    } else if (depth == 1 &&
               (event == Event::object_end || event == Event::array_end || event == Event::value)) {
      // Numbers, strings and inner arrays count too, which keeps `entry` equal to the index in the
      // document: in [7, {...}] the object is entry 1.
      ++entry;
    }
    // True keeps the value in the document; false would discard it.
    return true;
  };
  return json::parse(text.begin(), text.end(), watch);
}

// "line L, column C" of a byte offset into the text, counted as the JSON library counts.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The JSON library's message without its tag ("[json.exception.parse_error.101] parse error
// at"), its parser's part ("syntax error while parsing value - ") and the bytes it read last,
// which the line and column already point at.
std::string JsonErrorInOwnWords(const json::exception& e, std::string_view text) {
  std::string message = e.what();
  if (const std::size_t tag = message.find("] ");
      message.rfind("[json.", 0) == 0 && tag != std::string::npos)
    message.erase(0, tag + 2);
  if (const json::parse_error* parse = dynamic_cast<const json::parse_error*>(&e)) {
    std::string detail = message;
    if (const std::size_t dash = detail.find(" - "); dash != std::string::npos)
      detail.erase(0, dash + 3);
    if (const std::size_t read = detail.find("; last read: "); read != std::string::npos)
      detail.erase(read);
    return LineAndColumn(text, parse->byte > 0 ? parse->byte - 1 : 0) + ": " + detail;
  }
  // A number past the range of a double, "number overflow parsing '1e400'": the library says
  // not where; the first such literal in the text is the one.
  const std::string prefix = "number overflow parsing '";
  if (message.rfind(prefix, 0) == 0 && message.back() == '\'') {
    const std::string literal = message.substr(prefix.size(), message.size() - prefix.size() - 1);
    const std::size_t at = text.find(literal);
    return (at != std::string_view::npos ? LineAndColumn(text, at) + ": " : "") + "the number " +
           literal + " is too large";
  }
  return message;
}

// The reading of one entry; `err` gets the reason without the entry's place.
class EntryReader {
 public:
  explicit EntryReader(const json& entry) : entry_(entry) {}

  bool Has(const char* key) const { return entry_.contains(key); }

  // A finite number of at least 0 (or above 0 when `positive`); 0 when the key is missing.
  bool Millimetres(const char* key, double* value, bool positive, std::string* err) const {
    *value = 0;
    // Only optional sizes can be missing here, since ReadEntry has already asked for width and
    // length.
    if (!Has(key))
      return true;
    const json& v = entry_.at(key);
    if (!v.is_number()) {
      *err = std::string(key) + " must be a number of millimetres";
      return false;
    }
    *value = v.get<double>();
    // With `positive` the floor is 1, so 0.9 is refused and 1 is taken; without it 0 passes.
    if (!std::isfinite(*value) || *value < 0 || (positive && *value < 1)) {
      *err = std::string(key) + (positive ? " must be at least 1 mm" : " must not be negative");
      return false;
    }
    return true;
  }

 private:
  // A reference, so the JSON entry must outlive the reader.
  const json& entry_;
};

// The whole part of a number of at least 0, held at the largest 32-bit value as the label tool
// holds its integers: the limits then refuse it.
int32_t WholePart(double value) {
  // Compared before the cast, because converting a double outside the range of int32_t is
  // undefined. 62.5 gives 62, and 1e308 gives 2147483647.
  if (value >= std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// The label tool's own checks (label_checks.h).
bool CheckGeometry(const DeclaredFormat& format, bool markGiven, bool markOffsetGiven,
                   std::string* err) {
  // A missing key and a given 0 both leave 0 in the geometry, so whether the marks were given is
  // passed in separately.
  if (!MarksComplete(format.request.mediaType, markGiven, markOffsetGiven)) {
    *err = "type \"marks\" needs mark and mark_offset";
    return false;
  }
  Refusal refusal;
  // Bound by reference before the check runs, so that it shows what the check puts into `refusal`;
  // a copy made here would not.
  const MarginRange& range = refusal.range;
  char text[160];
  switch (CheckLabelGeometry(format.request, format.geometry, refusal)) {
    case GeometryFault::kNone:
      return true;
    case GeometryFault::kMarginError:
      snprintf(text, sizeof text,
               "left and right margins must be %.1f mm to %.1f mm for a label this wide",
               static_cast<double>(range.lower), range.upper);
      *err = text;
      return false;
    case GeometryFault::kTooShortTape:
      *err = "length must be at least 12 mm for continuous tape";
      return false;
    case GeometryFault::kTooShortLabel:
      *err = "length must be at least 6.4 mm";
      return false;
    case GeometryFault::kPastLimit:
      break;
  }
  // The space goes in only with a unit: "energy must be at most 255", but "length must be at most
  // 8199 mm".
  const LimitNames& names = NamesOf(refusal.breach.value);
  *err = std::string(names.keys) + " " + LimitText(refusal.breach) +
         (*names.unit != '\0' ? " " : "") + names.unit;
  return false;
}

bool ReadEntry(const json& entry, DeclaredFormat* format, std::string* err) {
  if (!entry.is_object()) {
    *err = "not an object";
    return false;
  }
  for (const auto& item : entry.items()) {
    bool known = false;
    for (const char* key : kFormatFileKeys)
      known = known || item.key() == key;
    if (!known) {
      *err = "unknown key \"" + item.key() + "\"";
      return false;
    }
  }
  for (const char* key : {"name", "width", "length"}) {
    if (!entry.contains(key)) {
      *err = std::string("no ") + key;
      return false;
    }
  }
  if (!entry.at("name").is_string()) {
    *err = "name must be a string";
    return false;
  }
  LabelRequest& request = format->request;
  LabelGeometry& geometry = format->geometry;
  request.labelName = entry.at("name").get<std::string>();
  if (!CheckNewLabelName(request.labelName, err))
    return false;

  EntryReader reader(entry);
  if (!reader.Millimetres("width", &geometry.width, true, err) ||
      !reader.Millimetres("length", &geometry.length, true, err) ||
      !reader.Millimetres("gap", &geometry.gap, false, err) ||
      !reader.Millimetres("top", &geometry.topMargin, false, err) ||
      !reader.Millimetres("bottom", &geometry.bottomMargin, false, err) ||
      !reader.Millimetres("left", &geometry.leftMargin, false, err) ||
      !reader.Millimetres("right", &geometry.rightMargin, false, err) ||
      !reader.Millimetres("mark", &geometry.mark, false, err) ||
      !reader.Millimetres("mark_offset", &geometry.markOffset, false, err))
    return false;
  request.widthMm = WholePart(geometry.width);
  request.lengthMm = WholePart(geometry.length);
  geometry.resolution = kPrinterResolution;
  geometry.headWidth = kPrinterHeadWidthDots;

  if (entry.contains("type")) {
    const json& type = entry.at("type");
    const TypeName* found = nullptr;
    for (const TypeName& t : kTypes) {
      if (type.is_string() && type.get<std::string>() == t.name)
        found = &t;
    }
    if (found == nullptr) {
      *err = "type must be \"continuous\", \"die-cut\" or \"marks\"";
      return false;
    }
    request.mediaType = found->mediaType;
  }
  // The record of media with marks feeds one label length from mark to mark: a gap would be
  // dropped without a word, and the format then reported unchanged whatever the gap.
  if (request.mediaType == kMediaWithMarks && geometry.gap != 0) {
    *err = "gap must be left out for media with marks, which keep no gap";
    return false;
  }
  if (entry.contains("energy")) {
    const json& energy = entry.at("energy");
    double value = energy.is_number() ? energy.get<double>() : -1;
    if (!energy.is_number() || value < 0 || value != std::floor(value)) {
      *err = "energy must be a whole number of at least 0";
      return false;
    }
    request.energyRank = WholePart(value);
    format->energyGiven = true;
  }
  return CheckGeometry(*format, reader.Has("mark"), reader.Has("mark_offset"), err);
}

}  // namespace

std::string EntryPlace(std::size_t index) {
  return "entry " + std::to_string(index + 1);
}

const char* MediaTypeName(int32_t mediaType) {
  for (const TypeName& t : kTypes) {
    if (t.mediaType == mediaType)
      return t.name;
  }
  // A media type outside the table gets this name too, so the result is never null.
  return "continuous";
}

bool ParseFormatFile(std::string_view text, std::vector<DeclaredFormat>* formats,
                     std::string* err) {
  json document;
  DuplicateKey duplicate;
  try {
    document = ParseNotingDuplicateKeys(text, &duplicate);
  } catch (const json::exception& e) {
    *err = "not JSON: " + JsonErrorInOwnWords(e, text);
    return false;
  }
  if (!document.is_array()) {
    *err = "not a JSON array of label formats";
    return false;
  }
  std::map<std::string, std::size_t> seen;
  formats->clear();
  for (std::size_t index = 0; index < document.size(); ++index) {
    const json& entry = document[index];
    std::string place = EntryPlace(index);
    if (entry.is_object() && entry.contains("name") && entry.at("name").is_string())
      place += " (\"" + PrintableName(entry.at("name").get<std::string>()) + "\")";
    DeclaredFormat format;
    std::string reason;
    if (!duplicate.key.empty() && duplicate.entry == index) {
      *err = place + ": " + duplicate.key + " is given twice";
      return false;
    }
    if (!ReadEntry(entry, &format, &reason)) {
      *err = place + ": " + reason;
      return false;
    }
    auto [earlier, fresh] = seen.emplace(format.request.labelName, index);
    if (!fresh) {
      *err = place + ": the name is already that of " + EntryPlace(earlier->second);
      return false;
    }
    formats->push_back(format);
  }
  return true;
}

bool ReadDocumentText(const std::string& path, std::string* text, std::string* err) {
  // A file is read only when it is a regular one; standard input is read as the stream it is,
  // up to the same limit.
  if (path != "-")
    return ReadRegularFile(path, text, err);
  if (!ReadAll(STDIN_FILENO, text))
    return ReadError("standard input", err);
  return true;
}

std::string DocumentName(const std::string& path) {
  return path == "-" ? std::string("standard input") : PrintableName(path, kPrintablePathLength);
}
