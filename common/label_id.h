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
// Where the name of a label entry begins: after the identifier and the one separator behind it.
inline constexpr std::size_t kLabelNameOffset = kLabelIdLength + 1;
// Longest label format name: the identifier has two hexadecimal digits for its length.
inline constexpr std::size_t kMaxLabelNameBytes = 99;
inline constexpr std::string_view kLabelIdPrefix = "VnL";
// "VnL", the name length, the width and the length: the identifier up to its time fields.
inline constexpr std::size_t kLabelIdSizeFieldsEnd = 10;
// Where the width (2 digits) and the length (3 digits) stand in an identifier.
inline constexpr std::size_t kLabelIdWidthAt = 5;
inline constexpr std::size_t kLabelIdLengthAt = 7;

struct LabelTime {
  long seconds = 0;
  long microseconds = 0;
};

LabelTime LabelClockNow();

// "VnL" and 12 upper-case hexadecimal digits, as MakeLabelId writes them.
bool IsLabelId(std::string_view text);

std::string MakeLabelId(std::size_t nameLength, int widthMm, int lengthMm, LabelTime when);

// The value of a hexadecimal digit (either case), -1 for any other character.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// The value of a run of hexadecimal digits (either case), -1 when any character is none.
inline int ParseHex(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    int digit = HexDigitValue(c);
    if (digit < 0)
      return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The name length recorded in an identifier that begins at text[0]: positions 3 and 4 must be
// hexadecimal digits giving at most kMaxLabelNameBytes. Returns -1 otherwise (also when text is
// too short).
inline int LabelIdNameLength(std::string_view text) {
  if (text.size() < 5)
    return -1;
  int length = ParseHex(text.substr(3, 2));
  return length >= 0 && static_cast<std::size_t>(length) <= kMaxLabelNameBytes ? length : -1;
}

// The width and the length in whole millimetres (their low 8 and 12 bits) recorded in an
// identifier that begins at id[0]; -1 when the field holds other than hexadecimal digits or the
// text is too short.
inline int LabelIdWidthMm(std::string_view id) {
  return id.size() < kLabelIdLengthAt ? -1 : ParseHex(id.substr(kLabelIdWidthAt, 2));
}
inline int LabelIdLengthMm(std::string_view id) {
  return id.size() < kLabelIdSizeFieldsEnd ? -1 : ParseHex(id.substr(kLabelIdLengthAt, 3));
}
