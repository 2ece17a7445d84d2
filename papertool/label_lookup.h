// Finding label formats in the driver files. A line names a format when its first "VnL" starts
// an identifier whose name-length field (two hexadecimal digits, at most 99) fits the line:
// the name is that many bytes from 16 bytes after the "V". Entries of any other form never
// match and are never read past the line.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

struct LabelEntryView {
  std::string_view id;    // the 15 characters from "VnL"
  std::string_view name;  // the name the identifier's length field delimits
};

// The entry named by the first "VnL" of a line, the line taken up to its first NUL byte.
std::optional<LabelEntryView> FindLabelEntry(std::string_view line);

// Looks for the first line of the file whose entry is named exactly `name`: true with *id its
// identifier, or empty when no line names it or the file does not exist; false when the file
// cannot be read (errno set, the file and reason in *err).
bool Lookup_Label(const std::string& path, std::string_view name, std::string* id,
                  std::string* err);

// Every 15-character text that begins with `prefix` (which begins with "VnL") anywhere in the
// file goes into `ids`. A file that cannot be opened has none. False on a read error (errno set,
// the file and reason in *err).
bool CollectLabelIds(const std::string& path, std::string_view prefix, std::set<std::string>& ids,
                     std::string* err);
