#include "printable_name.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "utf8_text.h"

namespace {

// Characters a terminal acts on, or that change how the text around them is shown.
bool Hidden(long cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

// Printable ASCII but the backslash, by byte value.
constexpr std::array<bool, 256> PlainBytes() {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c)
    plain[c] = c != '\\';
  return plain;
}
constexpr std::array<bool, 256> kPlain = PlainBytes();

}  // namespace

bool ShownAsItIs(std::string_view name, std::size_t longest) {
  // Printable ASCII, what nearly every name is: a byte a character, none to escape.
  auto plain = [](char c) { return kPlain[static_cast<unsigned char>(c)]; };
  return name.size() <= longest && std::all_of(name.begin(), name.end(), plain);
}

std::string PrintableName(std::string_view name, std::size_t longest) {
  // A listing of 100,000 formats spent half its time taking such names apart.
  if (ShownAsItIs(name, longest))
    return std::string(name);
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < name.size(); ++characters) {
    if (characters == longest) {
      shown += "...";
      break;
    }
    const std::size_t start = pos;
    const long cp = NextCodePoint(name, pos);
    char escape[16];
    if (cp < 0) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(name[pos]));
      shown += escape;
      ++pos;
    } else if (cp == '\\') {
      shown += "\\\\";
    } else if (Hidden(cp)) {
      std::snprintf(escape, sizeof escape, cp < 0x100 ? "\\x%02lx" : "\\u{%04lx}", cp);
      shown += escape;
    } else {
      shown.append(name, start, pos - start);
    }
  }
  return shown;
}
