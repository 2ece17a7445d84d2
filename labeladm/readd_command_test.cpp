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
    EXPECT_EQ(ShellWords(ShellWord(word)), std::vector<std::string>{word}) << ShellWord(word);
  }
  EXPECT_EQ(ShellWord("62.5"), "62.5");
  EXPECT_EQ(ShellWord("Shelf labels"), "'Shelf labels'");
  EXPECT_EQ(ShellWord("it's"), "'it'\\''s'");
}

const char* const kId = "VnL0C3E06455097";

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
       "  # not known: gap, media type, marks, energy"},
      {"area", "lp",
       "vnpapertoollpr_lm7100d -P lp -n 'Shelf labels' -w 62 -h 100 -t 1.5 -b 1.5 -l 1.5 -r 1.5"
       " -g 3 -S 1  # margins to the dot"},
      {"dimension", "",
       "vnpapertoollpr_lm7100d -P QUEUE -n 'Shelf labels' -w 62 -h 100 -t 1.5 -b 1.5 -l 1.5"
       " -r 1.5 -g 3 -S 1  # width and length to the millimetre; right and bottom margins to the"
       " dot"},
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

// The record's dot fields hold up to 65535: a label pitch past 32767 dots (4.1 m) is no
// negative number.
TEST(ReaddCommand, ALabelPitchPastFourMetresKeepsItsGap) {
  unsetenv("SORVANE_ROOT");
  const DeclaredFormat format = LabelToolFormat("Banner", 50, 4099.5, 0, 0, 0, 0, kDieCutLabel);
  const std::string id = MakeLabelId(6, 50, 4099, LabelTime{});
  const FormatFiles files = ExpectedFiles(format, id);  // the remains' lines look into it
  const Remains remains = Without("area", files);
  EXPECT_EQ(ReaddCommand("lm7100d", "lp", id, "Banner", remains.Lines()),
            "vnpapertoollpr_lm7100d -P lp -n Banner -w 50 -h 4099.5 -l 0.03 -r 0.03 -g 3 -S 1"
            "  # margins to the dot");
}

}  // namespace
