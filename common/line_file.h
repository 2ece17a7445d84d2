// Line-by-line access to the driver files: a line read with its exact byte count (so that it
// goes back byte for byte, a last line without newline and NUL bytes included), a complete
// write of a run of bytes, and the rewrite of a whole file through "<path>.$$$" under one rule.
#pragma once

#include <string>
#include <string_view>

#include "file_io.h"

// The label tool's two named line helpers, kept as the interface its removal, addition and
// page-size export are written against (each announces itself to the trace hook).
// The next line, of any length and newline included, into `line`. Returns its byte count, 0 at
// the end of the text.
long fread_line_string(std::string& line, LineReader& reader);

// Appends all of `bytes` to the new content `out`. Returns their count.
int fwrite_line_string(std::string_view bytes, std::string& out);

// Whether the line, taken up to its first NUL byte, holds `text`.
bool LineContains(const std::string& line, std::string_view text);

// What a rewrite does with each line that contains `needle`; every other line is kept.
enum class LineAction { kKeep, kDrop, kReplace, kInsertAfter };

struct LineRule {
  LineAction action = LineAction::kKeep;
  std::string needle;
  std::string extraLine;  // the replacement, or the line inserted after a match
};

LineRule KeepEveryLine();
LineRule DropLinesWith(std::string needle);
LineRule ReplaceLinesWith(std::string needle, std::string replacement);
LineRule InsertAfterLinesWith(std::string needle, std::string inserted);

// Hands `write` each run of bytes that `rule` makes of `line`, in order: the line itself, nothing,
// its replacement, or the line and then the inserted one. False as soon as a write fails.
template <typename Write>
bool EmitUnderRule(const LineRule& rule, const std::string& line, Write&& write) {
  if (rule.action == LineAction::kKeep || !LineContains(line, rule.needle))
    return write(std::string_view(line));
  switch (rule.action) {
    case LineAction::kDrop:
      return true;
    case LineAction::kReplace:
      return write(std::string_view(rule.extraLine));
    case LineAction::kInsertAfter:
      return write(std::string_view(line)) && write(std::string_view(rule.extraLine));
    case LineAction::kKeep:
      break;
  }
  return write(std::string_view(line));
}

// Rewrites the file at `path` under `rule`, then appends `appended` right after its last byte.
// The new content replaces the file only once it is complete (ReplaceFile: mode, owner and group
// kept). False with errno set and the file and reason in *err when the file cannot be read or
// the new one cannot be written; the file is then unchanged, unless *err says that only the
// rename's durability is not known, and no temporary file remains.
bool rewrite_line_file(const std::string& path, const LineRule& rule, std::string_view appended,
                       std::string* err);

// Whether rewrite_line_file could replace the file at `path`: the file can be read (or does not
// exist, which the rewrite itself reports), is neither immutable nor append-only, and a
// temporary file can be made beside it. Nothing is left behind. False with errno set and the file
// and reason in *err when not.
bool CheckReplaceable(const std::string& path, std::string* err);
