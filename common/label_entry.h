// The label entry that the first "VnL" of a line begins ("<identifier>/<name>"), read the way
// each tool reads it. The three tools agree on the identifier (the 15 characters from the first
// "VnL", its name length in positions 3-4, at most 99) and differ on the rest, each for a reason
// of its own:
// - the print settings tool lists what it finds: it wants the "/" after the identifier and takes
//   the name as far as the line goes, shorter than the identifier says when the line ends early
//   ("VnL054C01A00000/hel" is "hel");
// - the label tool finds a format by its name and compares exactly as many bytes as the
//   identifier says: it looks at no separator ("VnL054C01A00000:hello" is "hello", how it finds
//   a paper information line) and takes no name that the line cuts short;
// - vnlabeladm checks a line against its form: it wants the "/" and the whole name, and says
//   itself where the name must end (at the end of a label entry, before the ':' of a paper
//   information line).
#pragma once

#include <optional>
#include <string_view>

enum class EntryReader { kPrintSettingsTool, kLabelTool, kLabelAdm };

struct LabelEntryView {
  std::string_view id;    // the 15 characters from "VnL"
  std::string_view name;  // as the reader takes it
};

// The entry of `text` (taken up to its first NUL byte) as `reader` reads it, views into `text`;
// none when the text holds no "VnL" or the reader finds no entry there.
std::optional<LabelEntryView> ReadLabelEntry(std::string_view text, EntryReader reader);
