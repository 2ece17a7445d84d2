#include "readd_command.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "format_files.h"
#include "label_tool_lines_test_util.h"
#include "options.h"

namespace {

// The words sh makes of a command line (single quotes and backslashes, up to a comment).
std::vector<std::string> ShellWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (quoted) {
      if (c == '\'')
        quoted = false;
      else
        word += c;
    } else if (c == '\'') {
      quoted = inWord = true;
    } else if (c == '\\' && i + 1 < command.size()) {
      word += command[++i];
      inWord = true;
    } else if (c == '#' && !inWord) {
      break;
    } else if (c == ' ') {
      if (inWord)
        words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord)
    words.push_back(word);
  return words;
}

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

// What is left of a format when one of its lines or its media command file is gone.
struct Remains {
  const char* gone;
  TaggedLine area, dimension;
  MediaFile media;

  RemainingLines Lines() const {
    return {std::string(gone) == "area" ? nullptr : &area,
            std::string(gone) == "dimension" ? nullptr : &dimension,
            std::string(gone) == "media" ? nullptr : &media};
  }
};

Remains Without(const char* gone, const FormatFiles& files) {
  return {gone, TableLine(files.imagingAreaLine), TableLine(files.paperDimensionLine),
          MediaFile{MediaFileState::kGood, files.mediaCommand}};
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
  const Remains remains = Without("area", ExpectedFiles(format, id));
  EXPECT_EQ(ReaddCommand("lm7100d", "lp", id, "Banner", remains.Lines()),
            "vnpapertoollpr_lm7100d -P lp -n Banner -w 50 -h 4099.5 -l 0.03 -r 0.03 -g 3 -S 1"
            "  # margins to the dot");
}

// The command, run, writes back what the remaining lines hold: without the media command file
// the two size tables' lines, without the imaging-area line the media command file and the
// paper-dimension line.
TEST(ReaddCommand, AddsBackWhatRemains) {
  unsetenv("SORVANE_ROOT");
  int checked = 0;
  for (double width : {25.4, 50.0, 62.5, 101.6}) {
    for (double margin : {0.0, 0.3, 1.5, 2.05, 3.0}) {
      for (int type : {kContinuousTape, kDieCutLabel, kMediaWithMarks}) {
        const DeclaredFormat format =
            LabelToolFormat("It's", width, 76.2, margin, 1, 3 - margin, margin, type);
        const std::string id =
            MakeLabelId(4, format.request.widthMm, format.request.lengthMm, LabelTime{});
        const FormatFiles files = ExpectedFiles(format, id);
        for (const char* gone : {"media", "area"}) {
          const Remains remains = Without(gone, files);
          const std::string command = ReaddCommand("lm7100d", "lp", id, "It's", remains.Lines());
          std::vector<std::string> words = ShellWords(command);
          CommandLine line;
          ASSERT_TRUE(ReadOptions({words.begin() + 1, words.end()}, line)) << command;
          DeclaredFormat again{line.request, line.geometry, line.marks.energy};
          again.geometry.resolution = kPrinterResolution;
          again.geometry.headWidth = kPrinterHeadWidthDots;
          const FormatFiles rebuilt = ExpectedFiles(again, id);
          EXPECT_EQ(rebuilt.paperDimensionLine, files.paperDimensionLine) << command;
          if (std::string(gone) == "media") {
            EXPECT_EQ(rebuilt.imagingAreaLine, files.imagingAreaLine) << command;
          } else {
            EXPECT_EQ(rebuilt.mediaCommand, files.mediaCommand) << command;
          }
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 120);
}

}  // namespace
