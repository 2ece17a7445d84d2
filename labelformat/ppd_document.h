// A PPD file as lines and the entries they form. An entry is one "*Keyword option/text: value"
// statement; a quoted value may run over several lines and be closed by an "*End" line, and
// the entry then spans all of them, so that an edit never splits it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct PpdEntry {
  std::size_t firstLine = 0;
  std::size_t endLine = 0;  // one past the entry's last line
  std::string keyword;      // main keyword with its '*', e.g. "*PageSize"
  std::string option;       // empty when the statement has none
  std::string translation;  // as it stands in the file, hex substrings undecoded
  std::string value;        // the text after the ':' on the first line, blanks trimmed
  bool unclosed = false;    // a quoted value that no line closes: the entry runs to the end
};

struct PpdDocument {
  std::vector<std::string> lines;  // each with its line end, if it had one
  std::vector<PpdEntry> entries;   // in file order; comments and plain text make none
  std::string lineEnd = "\n";      // what new lines end with: the file's own convention
};

PpdDocument ParsePpd(std::string_view text);
// Whether the line, line end aside, is "*End", which closes a quoted value that ran over lines.
bool IsEndLine(std::string_view line);
std::string JoinLines(const std::vector<std::string>& lines);

// The value of the first entry with this main keyword and no option, or `fallback`.
std::string PpdValueOf(const PpdDocument& doc, std::string_view keyword, std::string_view fallback);
