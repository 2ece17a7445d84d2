#include "utf8_text.h"

#include <iterator>

namespace {

struct Range {
  long first;
  long last;
};

// Characters that take no column of their own: combining marks, zero-width spaces and joiners,
// variation selectors.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},   {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064},   {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters, and the emoji that terminals draw two columns wide.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x26AA, 0x26AB},
    {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x2753, 0x2755},   {0x2795, 0x2797},
    {0x2B1B, 0x2B1C},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF},
    {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

bool In(const Range* begin, const Range* end, long cp) {
  for (const Range* range = begin; range != end; ++range) {
    if (cp >= range->first && cp <= range->last)
      return true;
  }
  return false;
}

std::size_t Columns(long cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) ||
      In(std::begin(kZeroWidth), std::end(kZeroWidth), cp))
    return 0;
  return In(std::begin(kWide), std::end(kWide), cp) ? 2 : 1;
}

}  // namespace

long NextCodePoint(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Read without a bounds check, so pos must be below text.size().
  unsigned char lead = byte(pos);
  int more;
  long cp;
  long minimum;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    more = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  if (pos + more >= text.size())
    return -1;
  for (int i = 1; i <= more; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80)
      return -1;
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, and are refused as overlong.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return -1;
  pos += more + 1;
  return cp;
}

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const long cp = NextCodePoint(text, pos);
    if (cp < 0) {
      ++pos;
      ++width;
    } else {
      width += Columns(cp);
    }
  }
  return width;
}
