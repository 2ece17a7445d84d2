#include "driver_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "label_entry.h"
#include "label_id.h"
#include "label_units.h"

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
  // A driver line fits the buffer; the repair's geometry search formats thousands of them, and
  // one pass over the format is half the time of measuring it first.
  char buffer[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string text;
  if (needed > 0 && static_cast<std::size_t>(needed) < sizeof buffer) {
    text.assign(buffer, static_cast<std::size_t>(needed));
  } else if (needed > 0) {
    text.resize(static_cast<std::size_t>(needed));
    vsnprintf(text.data(), text.size() + 1, format, again);
  }
  va_end(again);
  return text;
}

// Millimetres as whole printer dots, truncated.
int Dots(double mm) {
  double dots = DotsOfMm(mm);
  if (std::isnan(dots))
    return 0;
  // Casting a double outside int's range is undefined, so such values stop at the nearer end of
  // the range.
  if (dots >= std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  if (dots <= std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  return static_cast<int>(dots);
}

}  // namespace

std::string LabelEntryLine(const std::string& id, const LabelRequest& request) {
  return id + "/" + request.labelName + "\n";
}

PrintableDots PaperInfoDots(const LabelRequest& request, const LabelGeometry& geometry) {
  // Whole millimetres go in, not the geometry's own width: a 30.5 mm label with 1.5 mm margins
  // counts 30 - 3 = 27 mm, which is 215.8 dots and so 215.
  return {Dots(request.widthMm - (geometry.leftMargin + geometry.rightMargin)),
          Dots(request.lengthMm - (geometry.topMargin + geometry.bottomMargin))};
}

std::string PaperInfoLine(const std::string& id, const LabelRequest& request,
                          const LabelGeometry& geometry) {
  return PaperInfoLine(id, request.labelName, PaperInfoDots(request, geometry));
}

std::string PaperInfoLine(const std::string& id, const std::string& name, PrintableDots dots) {
  return Format("%s/%s:\t%d\t%d\n", id.c_str(), name.c_str(), dots.width, dots.length);
}

std::array<double, 4> ImagingAreaPoints(const LabelGeometry& geometry) {
  return {PointsOfMm(geometry.leftMargin), PointsOfMm(geometry.topMargin),
          PointsOfMm(geometry.width - geometry.rightMargin),
          PointsOfMm(geometry.length - geometry.bottomMargin)};
}

std::array<double, 2> PaperDimensionPoints(const LabelGeometry& geometry) {
  return {PointsOfMm(geometry.width), PointsOfMm(geometry.length)};
}

std::string ImagingAreaLine(const std::string& id, const LabelGeometry& geometry) {
  const std::array<double, 4> points = ImagingAreaPoints(geometry);
  return Format("%s:\t%.2f\t%.2f\t%.2f\t%.2f\n", id.c_str(), points[0], points[1], points[2],
                points[3]);
}

std::string PaperDimensionLine(const std::string& id, const LabelGeometry& geometry) {
  const std::array<double, 2> points = PaperDimensionPoints(geometry);
  return Format("%s:\t%.2f\t%.2f\n", id.c_str(), points[0], points[1]);
}

std::optional<TaggedLine> ParseDriverLine(LineForm form, std::size_t index, std::string_view text) {
  std::size_t start = text.find(kLabelIdPrefix);
  if (start == std::string_view::npos)
    return std::nullopt;
  std::string_view entry = text.substr(start);
  TaggedLine tagged;
  tagged.line = static_cast<std::uint32_t>(index);
  tagged.form = form;
  tagged.id = entry.substr(0, kLabelIdLength);
  if (!IsLabelId(tagged.id)) {
    tagged.fault = LineFault::kNoIdentifier;
    return tagged;
  }
  bool named = form != LineForm::kTable;
  char separator = named ? '/' : ':';
  if (entry.size() <= kLabelIdLength || entry[kLabelIdLength] != separator) {
    tagged.fault = LineFault::kNoSeparator;
    return tagged;
  }
  if (!named) {
    tagged.numberText = entry.substr(kLabelNameOffset);
    return tagged;
  }
  std::optional<LabelEntryView> read = ReadLabelEntry(entry, EntryReader::kLabelAdm);
  std::size_t end = read ? kLabelNameOffset + read->name.size() : 0;
  // The name must end where its length field says: at the end of a label entry, before the
  // ':' of a paper information line.
  bool fits = read && (form == LineForm::kLabelEntry ? end == entry.size()
                                                     : end < entry.size() && entry[end] == ':');
  if (!fits) {
    tagged.fault = LineFault::kNameLength;
    return tagged;
  }
  tagged.name = read->name;
  if (form == LineForm::kPaperInfo)
    tagged.numberText = entry.substr(end + 1);
  return tagged;
}

std::string LineProblem(const TaggedLine& line) {
  const std::string id(line.id);
  switch (line.fault) {
    case LineFault::kNone:
      break;
    case LineFault::kNoIdentifier:
      return "\"" + id + "\" is no identifier (VnL and twelve hexadecimal digits)";
    case LineFault::kNoSeparator:
      return std::string("no '") + (line.form == LineForm::kTable ? ':' : '/') +
             "' after the identifier " + id;
    case LineFault::kNameLength:
      return "the name-length field of " + id + " (" +
             std::to_string(std::max(LabelIdNameLength(line.id), 0)) +
             " bytes) does not fit the name";
  }
  return "";
}

namespace {

// The number at `at` (after blanks) when it has the plain form "[-]digits[.digits]" of at most
// 15 digits, as strtod reads it, with where it ends; none for any other form, which strtod is
// left to read. The digits as a whole number and the power of ten are then exact doubles, and
// their quotient rounds as strtod's result does; strtod's own way takes ten times as long.
std::optional<double> PlainNumber(const char* at, const char** end) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  while (*at == ' ' || (*at >= '\t' && *at <= '\r'))
    ++at;
  const bool negative = *at == '-';
  if (negative)
    ++at;
  std::uint64_t whole = 0;
  int digits = 0;
  int decimals = -1;  // none before the point
  for (;; ++at) {
    if (*at >= '0' && *at <= '9') {
      if (++digits > 15)
        return std::nullopt;
      whole = whole * 10 + static_cast<std::uint64_t>(*at - '0');
      if (decimals >= 0)
        ++decimals;
    } else if (*at == '.' && decimals < 0) {
      decimals = 0;
    } else {
      break;
    }
  }
  // An exponent or a hexadecimal number goes on beyond the digits.
  if (digits == 0 || *at == 'e' || *at == 'E' || *at == 'x' || *at == 'X')
    return std::nullopt;
  *end = at;
  const double value = static_cast<double>(whole) / kPowersOfTen[std::max(decimals, 0)];
  return negative ? -value : value;
}

}  // namespace

std::vector<double> TableNumbers(const TaggedLine& line) {
  std::vector<double> numbers;
  numbers.reserve(4);  // the most a table line has
  // strtod reads up to a NUL byte: a copy ends there, on the stack when it is as short as a
  // table line's numbers are.
  char buffer[128];
  std::string longer;
  const char* at = buffer;
  if (line.numberText.size() < sizeof buffer) {
    line.numberText.copy(buffer, line.numberText.size());
    buffer[line.numberText.size()] = '\0';
  } else {
    longer = line.numberText;
    at = longer.c_str();
  }
  for (;;) {
    const char* plainEnd = nullptr;
    if (const std::optional<double> plain = PlainNumber(at, &plainEnd)) {
      numbers.push_back(*plain);
      at = plainEnd;
      continue;
    }
    char* end = nullptr;
    double value = std::strtod(at, &end);
    if (end == at)
      return numbers;
    numbers.push_back(value);
    at = end;
  }
}
