// Finding label formats in the driver files, line by line as the label tool reads a line
// (FindLabelEntry, driver_lines.h).
#pragma once

#include <set>
#include <string>
#include <string_view>

// Looks for the first line of the file whose entry is named exactly `name`: true with *id its
// identifier, or empty when no line names it or the file does not exist; false when the file
// cannot be read (errno set, the file and reason in *err).
bool Lookup_Label(const std::string& path, std::string_view name, std::string* id,
                  std::string* err);

// Every 15-character text that begins with `prefix` (which begins with "VnL") anywhere in the
// file goes into `ids`. A missing file has none. False when the file cannot be read (errno set,
// the file and reason in *err).
bool CollectLabelIds(const std::string& path, std::string_view prefix, std::set<std::string>& ids,
                     std::string* err);
