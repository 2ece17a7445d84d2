// The line-level pieces of the print settings tool's driver-file readers: the text of a line (a
// NUL byte ends it), removing blanks and splitting a "key=value" line. (Label entries are read
// by label_entry.h, EntryReader::kPrintSettingsTool.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "file_io.h"

// Longest driver path; the temporary file beside the settings file needs four characters more.
inline constexpr std::size_t kMaxPathLength = 1024;

// Reads a driver file whole (ReadRegularFile). A path longer than kMaxPathLength, or a file that
// cannot be read, gives false and leaves "<path>: <reason>" in *err.
bool ReadDriverFile(const char* pszPath, std::string* content, std::string* err);

// A line as LineReader gives it without its line end: a newline, or a carriage return and a
// newline, as a file edited on another system has them.
std::string_view WithoutLineEnd(std::string_view line);

// The text of a line as LineReader gives it: up to its line end or a NUL byte, whichever comes
// first.
std::string_view LineText(std::string_view line);

// Removes every blank and tab in place; returns the text.
char* EraseSpace(char* pszText);

// Splits "key=value" at the first "=": copies the value into `value` and returns the row of
// g_rcInfo whose key is the key; -1 when no row has it or the line has no "=" (`value` then
// untouched).
int ParamSearch(const char* pszLine, std::string* value);
