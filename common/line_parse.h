// The line-level pieces of the print settings tool's driver-file readers: reading one line the
// way the files have always been read (at most 1023 characters at once, a NUL byte ends the
// text), removing blanks, splitting a "key=value" line, and picking a label entry
// ("<identifier>/<name>") out of a line.
#pragma once

#include <cstddef>
#include <string_view>

#include "file_io.h"
#include "label_id.h"

// One read takes at most kLineBufferSize - 1 characters; a longer physical line comes as
// several lines.
inline constexpr std::size_t kLineBufferSize = 1024;
// Longest driver path; the temporary file beside the settings file needs four characters more.
inline constexpr std::size_t kMaxPathLength = 1024;
// Name buffer of GetLabel_name_id: a name inside an identifier has at most 99 bytes.
inline constexpr std::size_t kLabelNameBufferSize = 100;
inline constexpr std::size_t kLabelIdBufferSize = 16;

// Opens a driver file for reading. A path longer than kMaxPathLength, or a file that cannot be
// opened, is reported (VnError code 1 and the system's reason) and gives an invalid descriptor.
UniqueFd OpenDriverFile(const char* pszPath);

// Reads the next line into pszBuf (nSize at least 2) without its newline. Returns the number of
// bytes taken from the file (> 0), 0 at the end of the file, -1 on a read error (errno set).
long ReadLine(char* pszBuf, std::size_t nSize, LineReader& reader);

// Removes every blank and tab in place; returns the text.
char* EraseSpace(char* pszText);

// Splits "key=value" at the first "=": copies the value into pszValue (cut to fit nValueSize,
// which lines of at most 1023 characters never need) and returns the row of g_rcInfo whose key
// is the key, -1 when no row has it, -2 when the line has no "=" (pszValue then untouched).
int ParamSearch(const char* pszLine, char* pszValue, std::size_t nValueSize);

// Finds a label entry in pszText: 1 with the name (pszName, kLabelNameBufferSize characters)
// and the identifier (pszId, kLabelIdBufferSize characters) filled in, 0 when the text holds
// none, -1 when the text is empty.
int GetLabel_name_id(const char* pszText, char* pszName, char* pszId);

// The label entry that begins at text[0] (text ends where a line's text ends): true with its
// identifier and its name (as far as the text goes, at most the length the identifier gives).
// Inline: every label entry line of a function-definition file comes through here.
inline bool ParseLabelEntry(std::string_view text, std::string_view* name, std::string_view* id) {
  std::string_view head = text.substr(0, kLabelIdLength + 1 + kMaxLabelNameLength);
  int nameLength = LabelIdNameLength(head);
  if (nameLength < 0 || head.size() <= kLabelIdLength || head[kLabelIdLength] != '/')
    return false;
  *id = head.substr(0, kLabelIdLength);
  *name = head.substr(kLabelIdLength + 1, static_cast<std::size_t>(nameLength));
  return true;
}
