// Line-by-line access to the driver files: a line read with its exact byte count (so that it
// goes back byte for byte, a last line without newline and NUL bytes included), a complete
// write of a run of bytes, and the rewrite of driver files through "<path>.$$$" under rules that
// say which lines a format owns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_io.h"

// fread_line_string, fwrite_line_string and rewrite_line_file are the label tool's documented
// line-file interface, kept under those names (each announces itself to the trace hook); the
// label tool's own runs rewrite through LineFileEdits.

// The next line, of any length and newline included, into `line`. Returns its byte count, 0 at
// the end of the text.
long fread_line_string(std::string& line, LineReader& reader);

// Appends all of `bytes` to the new content `out`. Returns their count.
int fwrite_line_string(std::string_view bytes, std::string& out);

// Whether the line, taken up to its first NUL byte, holds `text`.
bool LineContains(std::string_view line, std::string_view text);

// What a rewrite does with each line that `needle` matches; every other line is kept.
enum class LineAction { kKeep, kDrop, kReplace, kInsertAfter };

// How a rule's needle matches a line (the line taken up to its first NUL byte).
enum class LineMatch {
  kContains,      // the line holds the needle anywhere
  kIdentifierIs,  // the line is the format's whose identifier is the needle: its first "VnL"
                  // begins that identifier, or the identifier follows the end of another
                  // format's line (its identifier, and its name as long as the length field
                  // says), run onto it; a name that holds the identifier is no match
  kValueIs,       // the value of a "key=value" line, read as the settings tool reads it (blanks
                  // and tabs taken out, up to the line end), is the needle
};

struct LineRule {
  LineAction action = LineAction::kKeep;
  std::string needle;
  std::string extraLine;  // the replacement, or the line inserted after a match
  LineMatch match = LineMatch::kContains;
};

LineRule KeepEveryLine();
LineRule DropLinesWith(std::string needle);
LineRule ReplaceLinesWith(std::string needle, std::string replacement);
LineRule InsertAfterLinesWith(std::string needle, std::string inserted);
// The lines of the format whose identifier is `id`.
LineRule DropLinesOf(std::string id);
// The "key=value" lines whose value is `id`.
LineRule ReplaceSelectionsOf(std::string id, std::string replacement);

bool LineMatches(const LineRule& rule, std::string_view line);

// What stays of a line that a kIdentifierIs rule drops: the text before the format's part, with
// the line's own line end, when the format's line was run onto the end of another; nothing when
// only blanks or a comment stand before it.
std::string_view LineBeforeFormat(std::string_view line, std::string_view id);

// Hands `write` each run of bytes that `rule` makes of `line`, in order: the line itself, nothing
// (or what another line had before a format's line was run onto it), its replacement, or the line
// and then the inserted one (on a line of its own). False as soon as a write fails.
template <typename Write>
bool EmitUnderRule(const LineRule& rule, const std::string& line, Write&& write) {
  if (rule.action == LineAction::kKeep || !LineMatches(rule, line))
    return write(std::string_view(line));
  switch (rule.action) {
    case LineAction::kDrop: {
      if (rule.match != LineMatch::kIdentifierIs)
        return true;
      std::string_view before = LineBeforeFormat(line, rule.needle);
      if (before.empty())
        return true;
      return write(before) && (line.back() != '\n' || write(std::string_view("\n")));
    }
    case LineAction::kReplace:
      return write(std::string_view(rule.extraLine));
    case LineAction::kInsertAfter:
      return write(std::string_view(line)) &&
             (line.back() == '\n' || write(std::string_view("\n"))) &&
             write(std::string_view(rule.extraLine));
    case LineAction::kKeep:
      break;
  }
  return write(std::string_view(line));
}

// The lines of `content` rewritten under each of `rules` in turn (each rule works on what the
// rules before it left of a line), then `appended` on a line of its own: a last line without a
// line end gets one first, which the appended text would otherwise continue.
std::string RewrittenContent(std::string_view content, const std::vector<LineRule>& rules,
                             std::string_view appended);

// Driver files rewritten together, so that a run finds out that it can finish before it changes
// anything: Add reads each file and makes its new content, Ready writes every new content to
// its temporary file, makes it durable and checks that the file can be replaced, Install renames
// them over the files in the order they were added. Temporary files not installed are removed
// when the edit goes away.
class LineFileEdits {
 public:
  // Reads the file at `path` and keeps what RewrittenContent makes of it. False with errno set
  // and the file and reason in *err when the file cannot be read.
  bool Add(const std::string& path, const std::vector<LineRule>& rules, std::string_view appended,
           std::string* err);
  // Writes each new content to "<path>.$$$" and makes it durable, and checks that each file can
  // be replaced (CheckReplaceable); a file that stays as it is is left alone. False with errno
  // set and the file and reason in *err.
  bool Ready(std::string* err);
  // Renames each temporary file over its file, each rename made durable before the next. False
  // at the first that fails, with the files before it replaced.
  bool Install(std::string* err);

  // What Add read of the file at `path` (empty when it was not added).
  const std::string& Original(const std::string& path) const;

 private:
  struct Edit {
    std::string original;
    std::string content;
    std::unique_ptr<FileReplacer> out;  // from Ready on; null when the file stays as it is
  };
  std::vector<std::pair<std::string, Edit>> edits_;
};

// Rewrites the file at `path` under `rule`, then appends `appended` on a line of its own
// (RewrittenContent); a file that would stay as it is is not rewritten. The new content replaces
// the file only once it is complete (ReplaceFile: mode, owner and group kept). False with errno
// set and the file and reason in *err when the file cannot be read or the new one cannot be
// written; the file is then unchanged, unless *err says that only the rename's durability is not
// known, and no temporary file remains.
bool rewrite_line_file(const std::string& path, const LineRule& rule, std::string_view appended,
                       std::string* err);

// Whether rewrite_line_file could replace the file at `path`: the file can be read (or does not
// exist, which the rewrite itself reports), is neither immutable nor append-only, and a
// temporary file can be made beside it. Nothing is left behind. False with errno set and the file
// and reason in *err when not.
bool CheckReplaceable(const std::string& path, std::string* err);
