// Finding label formats in the driver files, line by line as the label tool reads a line
// (EntryReader::kLabelTool, label_entry.h), and the identifiers a removal by name takes out.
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

// The identifiers a removal of a format by its name takes out: that of its label entry in the
// function-definition file and that of its paper information line. An interrupted removal (or a
// hand edit) may have left the format in one of the two files only; it is then cleared
// everywhere with the identifier that file gives.
struct FormatIds {
  std::string funcId;
  std::string paperId;
  bool found() const { return !funcId.empty(); }
};
FormatIds PairFormatIds(std::string funcId, std::string paperId);

// The identifiers of the first label entry of `name` in the function-definition file at
// `funcPath` and of its first paper information line at `paperInfoPath`, as Lookup_Label finds
// them. False when a file cannot be read (errno set, the file and reason in *err).
bool FindFormatIds(const std::string& funcPath, const std::string& paperInfoPath,
                   std::string_view name, FormatIds* ids, std::string* err);
