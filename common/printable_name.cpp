#include "printable_name.h"

#include <cstdio>

#include "utf8_text.h"

namespace {

// Characters a terminal acts on, or that change how the text around them is shown.
bool Hidden(long cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
         (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string PrintableName(std::string_view name, std::size_t longest) {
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
