// The custom label identifier: 15 characters that name one label format in every driver file
// that mentions it. "VnL", then in upper-case hexadecimal the name's length in bytes (2 digits),
// the width in whole millimetres (2 digits, low 8 bits), the length in whole millimetres
// (3 digits, low 12 bits), and the moment the format was added: seconds (1 digit, low 4 bits)
// and microseconds (4 digits, low 16 bits). A label entry line is the identifier, "/", the name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kLabelIdLength = 15;
inline constexpr int kMaxLabelNameLength = 99;
inline constexpr std::string_view kLabelIdPrefix = "VnL";
// "VnL", the name length, the width and the length: the identifier up to its time fields.
inline constexpr std::size_t kLabelIdSizeFieldsEnd = 10;

struct LabelTime {
  long seconds = 0;
  long microseconds = 0;
};

LabelTime LabelClockNow();

// "VnL" and 12 upper-case hexadecimal digits, as MakeLabelId writes them.
bool IsLabelId(std::string_view text);

std::string MakeLabelId(std::size_t nameLength, int widthMm, int lengthMm, LabelTime when);

// The value of each character as a hexadecimal digit, -1 for any other character.
inline constexpr struct HexDigitValues {
  signed char value[256];
  constexpr HexDigitValues() : value() {
    for (int c = 0; c < 256; ++c) {
      value[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                 : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                 : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                                        : -1;
    }
  }
} kHexDigitValues;

inline int HexDigitValue(char c) {
  return kHexDigitValues.value[static_cast<unsigned char>(c)];
}

// The name length recorded in an identifier that begins at text[0]: positions 3 and 4 must be
// hexadecimal digits giving at most 99. Returns -1 otherwise (also when text is too short).
// Inline: every label entry line of a function-definition file comes through here.
inline int LabelIdNameLength(std::string_view text) {
  if (text.size() < 5)
    return -1;
  int high = HexDigitValue(text[3]);
  int low = HexDigitValue(text[4]);
  if (high < 0 || low < 0)
    return -1;
  int length = high * 16 + low;
  return length <= kMaxLabelNameLength ? length : -1;
}
