// What the tests of the re-add command start from: a format with one of its lines or its media
// command file gone, and the words the shell makes of the command.
#pragma once

#include <string>
#include <vector>

#include "format_files.h"
#include "label_tool_lines_test_util.h"
#include "readd_command.h"

// The words sh makes of a command line (single quotes and backslashes, up to a comment).
inline std::vector<std::string> ShellWords(const std::string& command) {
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

// What is left of a format when one of its lines or its media command file is gone ("info",
// "area", "dimension", "media"), both size tables' lines are ("tables"), or its media command
// file is cut short ("short").
struct Remains {
  std::string gone;
  FormatFiles files;
  MediaFile media;

  RemainingLines Lines() const {
    auto line = [&](bool lost, const std::string& text) {
      return lost ? std::nullopt : std::optional<std::string_view>(text);
    };
    return {line(gone == "info", files.paperInfoLine),
            line(gone == "area" || gone == "tables", files.imagingAreaLine),
            line(gone == "dimension" || gone == "tables", files.paperDimensionLine),
            gone == "media" ? nullptr : &media};
  }
};

// The media command file is a view into `files`, which must outlive the result.
inline Remains Without(const std::string& gone, const FormatFiles& files) {
  Remains remains{gone, files, MediaFile{MediaFileState::kGood, files.mediaCommand}};
  if (gone == "short")
    remains.media = {MediaFileState::kBad, std::string_view(files.mediaCommand).substr(0, 60)};
  return remains;
}
