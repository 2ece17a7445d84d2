// The line-level pieces of the print settings tool's driver-file readers: the text of a line (a
// NUL byte ends it), removing blanks, splitting a "key=value" line, and picking a label entry
// ("<identifier>/<name>") out of a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "file_io.h"
#include "label_id.h"

// Longest driver path; the temporary file beside the settings file needs four characters more.
inline constexpr std::size_t kMaxPathLength = 1024;
// Name buffer of GetLabel_name_id: the longest name and its terminator.
inline constexpr std::size_t kLabelNameBufferSize = kMaxLabelNameBytes + 1;
inline constexpr std::size_t kLabelIdBufferSize = kLabelIdLength + 1;

// Opens a driver file for reading. A path longer than kMaxPathLength, or a file that cannot be
// opened, gives an invalid descriptor and leaves "<path>: <reason>" in *err.
UniqueFd OpenDriverFile(const char* pszPath, std::string* err);

// The text of a line as LineReader gives it: up to its newline or a NUL byte, whichever comes
// first.
std::string_view LineText(std::string_view line);

// Removes every blank and tab in place; returns the text.
char* EraseSpace(char* pszText);

// Splits "key=value" at the first "=": copies the value into `value` and returns the row of
// g_rcInfo whose key is the key, -1 when no row has it, -2 when the line has no "=" (`value`
// then untouched).
int ParamSearch(const char* pszLine, std::string* value);

// Finds a label entry in pszText: 1 with the name (pszName, kLabelNameBufferSize characters)
// and the identifier (pszId, kLabelIdBufferSize characters) filled in, 0 when the text holds
// none, -1 when the text is empty.
int GetLabel_name_id(const char* pszText, char* pszName, char* pszId);

// The label entry that begins at text[0] (text ends where a line's text ends): true with its
// identifier and its name (as far as the text goes, at most the length the identifier gives).
inline bool ParseLabelEntry(std::string_view text, std::string_view* name, std::string_view* id) {
  std::string_view head = text.substr(0, kLabelIdLength + 1 + kMaxLabelNameBytes);
  int nameLength = LabelIdNameLength(head);
  if (nameLength < 0 || head.size() <= kLabelIdLength || head[kLabelIdLength] != '/')
    return false;
  *id = head.substr(0, kLabelIdLength);
  *name = head.substr(kLabelIdLength + 1, static_cast<std::size_t>(nameLength));
  return true;
}
