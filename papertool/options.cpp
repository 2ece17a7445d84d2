#include "options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

enum class Opt { P, n, d, w, h, g, t, b, l, r, e, st, sd, S, m, o };

struct Option {
  const char* text;
  Opt id;
  std::size_t longestValue;
  bool numeric = true;
};

// Tried in this order; an argument is the option when it begins with the option's text.
constexpr Option kOptions[] = {
    {"-P", Opt::P, kMaxPrinterNameBytes, false},
    {"-n", Opt::n, kMaxLabelNameBytes, false},
    {"-d", Opt::d, kMaxLabelNameBytes, false},
    {"-w", Opt::w, 99},
    {"-h", Opt::h, 99},
    {"-g", Opt::g, 99},
    {"-t", Opt::t, 99},
    {"-b", Opt::b, 99},
    {"-l", Opt::l, 99},
    {"-r", Opt::r, 99},
    {"-e", Opt::e, 99},
    {"-st", Opt::st, 99},
    {"-sd", Opt::sd, 99},
    {"-S", Opt::S, 99},
    {"-m", Opt::m, 99},
    {"-o", Opt::o, 99},
};

// Matching by beginning makes "-width" the same as "-w", while "-s" alone matches nothing. No text
// in the table begins another; a new one that did would have to stand after the longer text.
const Option* FindOption(std::string_view arg) {
  for (const Option& option : kOptions) {
    if (arg.substr(0, std::string_view(option.text).size()) == option.text)
      return &option;
  }
  return nullptr;
}

// Whether the value reads as the same number as an integer and as a real: the tool takes the
// integer part of a size for the identifier and the paper information line, and the real value
// for the tables and the companion. An exponent ("1e1") or a hexadecimal number ("0x10") is one
// number to strtol and another to strtod, so it is refused in every numeric option.
bool OneReading(const std::string& value) {
  std::size_t at = value.find_first_not_of(" \t\n\v\f\r");
  if (at == std::string::npos)
    return true;
  if (value[at] == '+' || value[at] == '-')
    ++at;
  const std::size_t digits = value.find_first_not_of("0123456789.", at);
  const std::string_view tail = std::string_view(value).substr(std::min(digits, value.size()));
  if (digits == at)
    return true;  // no number: both read 0
  if (digits == at + 1 && value[at] == '0' && !tail.empty() && (tail[0] == 'x' || tail[0] == 'X'))
    return false;
  if (tail.size() >= 2 && (tail[0] == 'e' || tail[0] == 'E')) {
    std::size_t exponent = tail[1] == '+' || tail[1] == '-' ? 2 : 1;
    return exponent >= tail.size() || !std::isdigit(static_cast<unsigned char>(tail[exponent]));
  }
  return true;
}

// The leading base-10 integer: blanks and a sign allowed, no digits give 0.
long long ReadInteger(const std::string& value) {
  // Reading stops at the first character that is no digit, so "1e308" gives 1. Values beyond long
  // long stop at its limits.
  return std::strtoll(value.c_str(), nullptr, 10);
}

// Large values stay large instead of wrapping: 99999999999 becomes 2147483647, which later limit
// checks can still refuse.
int32_t ClampInt32(long long value) {
  if (value > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The leading number in decimal or exponent notation (none gives 0). A number too large for a
// double is refused: no size of a label is infinite.
bool ReadReal(const std::string& value, double& real) {
  // The number is delimited by hand and only that part goes to strtod, which would otherwise also
  // read hexadecimal, "inf" and "nan". "0x10" therefore gives 0.
  std::size_t at = 0;
  while (at < value.size() && std::isspace(static_cast<unsigned char>(value[at])))
    ++at;
  std::size_t start = at;
  if (at < value.size() && (value[at] == '+' || value[at] == '-'))
    ++at;
  std::size_t digits = 0;
  auto skipDigits = [&] {
    std::size_t n = 0;
    while (at < value.size() && std::isdigit(static_cast<unsigned char>(value[at]))) {
      ++at;
      ++n;
    }
    return n;
  };
  digits += skipDigits();
  if (at < value.size() && value[at] == '.') {
    ++at;
    digits += skipDigits();
  }
  // Text without a number, such as "abc", succeeds with 0; a caller that needs a positive value
  // must check for it.
  if (digits == 0) {
    real = 0;
    return true;
  }
  // An "e" without digits after it is not an exponent, so reading falls back to here and "2em"
  // gives 2.
  std::size_t mantissaEnd = at;
  if (at < value.size() && (value[at] == 'e' || value[at] == 'E')) {
    ++at;
    if (at < value.size() && (value[at] == '+' || value[at] == '-'))
      ++at;
    if (skipDigits() == 0)
      at = mantissaEnd;
  }
  real = std::strtod(value.substr(start, at - start).c_str(), nullptr);
  return std::isfinite(real);
}

bool ApplyPair(const Option& option, const std::string& value, CommandLine& command) {
  if (option.numeric && !OneReading(value))
    return false;
  LabelRequest& request = command.request;
  LabelGeometry& geometry = command.geometry;
  RequestMarks& marks = command.marks;
  double real = 0;
  auto nonNegativeReal = [&](double& field) {
    if (!ReadReal(value, real) || real < 0)
      return false;
    field = real;
    return true;
  };
  auto sizeValue = [&](int32_t& wholeMm, double& mm) {
    long long integer = ReadInteger(value);
    if (integer <= 0 || !ReadReal(value, real))
      return false;
    wholeMm = ClampInt32(integer);
    mm = real;
    return true;
  };
  auto signedByte = [&](int8_t& field) {
    int8_t byte = static_cast<int8_t>(static_cast<uint8_t>(ReadInteger(value) & 0xFF));
    if (byte > 2)
      return false;
    field = byte;
    return true;
  };
  auto nonNegativeInteger = [&](int32_t& field) {
    long long integer = ReadInteger(value);
    if (integer < 0)
      return false;
    field = ClampInt32(integer);
    return true;
  };

  switch (option.id) {
    case Opt::P:
      request.printerName = value;
      marks.printer = true;
      return true;
    case Opt::n:
      if (!CheckNewLabelName(value, &command.refusal))
        return false;
      request.labelName = value;
      marks.add = true;
      return true;
    case Opt::d:
      if (HasControlCharacter(value))
        return false;
      request.labelName = value;
      marks.remove = true;
      return true;
    case Opt::w:
      if (!sizeValue(request.widthMm, geometry.width))
        return false;
      marks.width = true;
      return true;
    case Opt::h:
      if (!sizeValue(request.lengthMm, geometry.length))
        return false;
      marks.length = true;
      return true;
    case Opt::g:
      return nonNegativeReal(geometry.gap);
    case Opt::t:
      if (!nonNegativeReal(geometry.topMargin))
        return false;
      marks.length = true;
      return true;
    case Opt::b:
      return nonNegativeReal(geometry.bottomMargin);
    case Opt::l:
      return nonNegativeReal(geometry.leftMargin);
    case Opt::r:
      return nonNegativeReal(geometry.rightMargin);
    case Opt::e:
      if (!nonNegativeInteger(request.energyRank))
        return false;
      marks.energy = true;
      return true;
    case Opt::st:
      return signedByte(request.st);
    case Opt::sd:
      return signedByte(request.sd);
    case Opt::S:
      return nonNegativeInteger(request.mediaType);
    case Opt::m:
      if (!nonNegativeReal(geometry.mark))
        return false;
      marks.mark = true;
      return true;
    case Opt::o:
      if (!nonNegativeReal(geometry.markOffset))
        return false;
      marks.markOffset = true;
      return true;
  }
  return false;
}

}  // namespace

bool ReadOptions(const std::vector<std::string>& args, CommandLine& command) {
  // Steps by pairs; the bound keeps i + 1 inside `args`.
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const Option* option = FindOption(args[i]);
    const std::string& value = args[i + 1];
    if (option == nullptr || value.empty() || value.size() > option->longestValue)
      return false;
    if (!ApplyPair(*option, value, command))
      return false;
  }
  return true;
}

Verdict Decide(const CommandLine& command, Refusal& refusal) {
  const RequestMarks& marks = command.marks;
  if (!marks.printer)
    return Verdict::kUsage;
  // An addition needs width and length and excludes a removal, since -n and -d share one name
  // field.
  if (marks.add && (marks.remove || !marks.width || !marks.length))
    return Verdict::kUsage;
  if (!marks.add && !marks.remove)
    return Verdict::kUsage;
  // Comes before the removal is accepted, so a removal with -S 2 and -m but no -o is a usage error
  // too.
  if (!MarksComplete(command.request.mediaType, marks.mark, marks.markOffset))
    return Verdict::kUsage;
  // Returns before the geometry check, so sizes given with a removal are not held to its limits,
  // and `refusal` stays untouched.
  if (marks.remove)
    return Verdict::kRemove;
  switch (CheckLabelGeometry(command.request, command.geometry, refusal)) {
    case GeometryFault::kNone:
      return Verdict::kAdd;
    case GeometryFault::kMarginError:
      return Verdict::kMarginError;
    case GeometryFault::kTooShortTape:
      return Verdict::kTooShortTape;
    case GeometryFault::kTooShortLabel:
      return Verdict::kTooShortLabel;
    case GeometryFault::kPastLimit:
      return Verdict::kPastLimit;
  }
  return Verdict::kUsage;
}
