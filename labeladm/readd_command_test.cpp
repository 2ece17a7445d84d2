#include "readd_command.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "format_files.h"
#include "label_tool_lines_test_util.h"
#include "readd_command_test_util.h"

namespace {

TEST(ShellWord, QuotesWhatTheShellWouldSplitOrExpand) {
  const std::string words[] = {"Shelf", "Shelf labels", "it's", "a$b", "*", "Caf\xC3\xA9",
                               "",      "x;y",          "62.5"};
  for (const std::string& word : words) {
    // An empty word has to come out quoted, since ShellWords yields no word at all for bare
    // nothing.
    EXPECT_EQ(ShellWords(ShellWord(word)), std::vector<std::string>{word}) << ShellWord(word);
  }
  EXPECT_EQ(ShellWord("62.5"), "62.5");
  EXPECT_EQ(ShellWord("Shelf labels"), "'Shelf labels'");
  // The quote is closed, an escaped quote added and the quoting reopened.
  EXPECT_EQ(ShellWord("it's"), "'it'\\''s'");
}

// Hex fields after the prefix: 0C is the name's 12 characters, 3E the width 62, 064 the length
// 100.
const char* const kId = "VnL0C3E06455097";

// Each command from what is left of a 62 x 100 mm die-cut format with 1.5 mm margins and a gap
// of 3: the values the remaining lines and record pin, and what nothing gives named.
TEST(ReaddCommand, GivesWhatTheRemainingLinesHold) {
  unsetenv("SORVANE_ROOT");
  const FormatFiles files = ExpectedFiles(
      LabelToolFormat("Shelf labels", 62, 100, 1.5, 1.5, 1.5, 1.5, kDieCutLabel), kId);
  struct Case {
    const char* gone;
    const char* queue;
    const char* command;
  } cases[] = {
      {"media", "lp",
       "vnpapertoollpr_lm7100d -P lp -n 'Shelf labels' -w 62 -h 100 -t 1.5 -b 1.5 -l 1.5 -r 1.5"
       " -S 1  # not known: media type (taken as a die-cut label), gap (taken as 0), energy"
       " (taken as the default)"},
      {"area", "lp",
       "vnpapertoollpr_lm7100d -P lp -n 'Shelf labels' -w 62 -h 100 -t 1.5 -b 1.5 -l 1.5 -r 1.5"
       " -g 3 -S 1  # nearest"},
      {"dimension", "",
       "vnpapertoollpr_lm7100d -P QUEUE -n 'Shelf labels' -w 62 -h 100 -t 1.5 -b 1.5 -l 1.5"
       " -r 1.5 -g 3 -S 1  # nearest"},
      // Cut short after the print length: the kind of media and the pitch are gone.
      {"short", "lp",
       "vnpapertoollpr_lm7100d -P lp -n 'Shelf labels' -w 62 -h 100 -t 1.5 -b 1.5 -l 1.5 -r 1.5"
       " -S 1  # not known: media type (taken as a die-cut label), gap (taken as 0)"},
  };
  for (const Case& c : cases) {
    const Remains remains = Without(c.gone, files);
    EXPECT_EQ(ReaddCommand("lm7100d", c.queue, kId, "Shelf labels", remains.Lines()), c.command)
        << c.gone;
  }
  setenv("SORVANE_ROOT", "/srv/driver tree", 1);
  EXPECT_EQ(ReaddCommand("lm7100d", "lp", kId, "Shelf labels", Without("media", files).Lines())
                .rfind("SORVANE_ROOT='/srv/driver tree' vnpapertoollpr_lm7100d -P lp ", 0),
            0u);
  unsetenv("SORVANE_ROOT");
}

// Margins of 0 stay 0 (the dots of a record hold anything below a sixteenth of a millimetre as
// none); the record's dot fields hold up to 65535, so a label pitch past 32767 dots (4.1 m) is
// no negative number.
TEST(ReaddCommand, ZeroMarginsAndALabelPitchPastFourMetres) {
  unsetenv("SORVANE_ROOT");
  const DeclaredFormat format = LabelToolFormat("Banner", 50, 4099.5, 0, 0, 0, 0, kDieCutLabel);
  const std::string id = MakeLabelId(6, 50, 4099, LabelTime{});
  const FormatFiles files = ExpectedFiles(format, id);  // the remains' lines look into it
  const Remains remains = Without("area", files);
  EXPECT_EQ(ReaddCommand("lm7100d", "lp", id, "Banner", remains.Lines()),
            "vnpapertoollpr_lm7100d -P lp -n Banner -w 50 -h 4099.5 -g 3 -S 1  # nearest");
}

}  // namespace
