#include "readd_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "label_id.h"
#include "label_request.h"
#include "label_units.h"
#include "media_record.h"
#include "printable_name.h"
#include "record_margins.h"
#include "recovered_geometry.h"

namespace {

constexpr int kResolution = static_cast<int>(kPrinterResolution);
double Hundredths(double mm) {
  return std::round(mm * 100) / 100;
}

std::string Joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const std::string& word : words)
    text += (text.empty() ? "" : separator) + word;
  return text;
}

// The remaining lines that are whole, and the media command file's fields when it is good.
struct Whole {
  const TaggedLine* area = nullptr;
  const TaggedLine* dimension = nullptr;
  const MediaFile* mediaFile = nullptr;
  std::optional<MediaFields> media;
};

Whole WholeOf(const RemainingLines& remaining) {
  Whole whole;
  if (remaining.area != nullptr && remaining.area->numbers.size() == 4)
    whole.area = remaining.area;
  if (remaining.dimension != nullptr && remaining.dimension->numbers.size() == 2)
    whole.dimension = remaining.dimension;
  MediaRecord record;
  whole.mediaFile = remaining.media;
  if (remaining.media != nullptr && remaining.media->state == MediaFileState::kGood &&
      MediaRecordOfFile(remaining.media->bytes, &record))
    whole.media = DecodeMediaRecord(record);
  return whole;
}

// The command as it grows: its words, the notes on values given less exactly than the label
// tool took them, and what nothing gives.
struct Command {
  std::vector<std::string> words;
  std::vector<std::string> notes;
  std::vector<std::string> unknown;

  // A millimetre option; one that comes out as 0 is left out unless `evenZero`.
  void Millimetres(const char* flag, double mm, bool evenZero) {
    if (evenZero || MillimetreText(mm) != "0")
      words.insert(words.end(), {flag, MillimetreText(mm)});
  }
  void Number(const char* flag, int value) {
    words.insert(words.end(), {flag, std::to_string(value)});
  }
};

// The program and which queue and name it adds.
Command Head(const std::string& modelDir, const std::string& queue, const std::string& name) {
  Command command;
  if (const char* root = std::getenv("SORVANE_ROOT"); root != nullptr && *root != '\0')
    command.words.push_back("SORVANE_ROOT=" + ShellWord(root));
  command.words.push_back("vnpapertoollpr_" + modelDir);
  command.words.insert(command.words.end(),
                       {"-P", queue.empty() ? "QUEUE" : ShellWord(queue), "-n", ShellWord(name)});
  return command;
}

struct Size {
  double width = 0;
  double length = 0;
};

// -w and -h: from the paper-dimension line, else the whole millimetres of the media command file,
// else those of the identifier.
Size AddSize(const std::string& id, const Whole& whole, Command& command) {
  Size size;
  if (whole.dimension != nullptr) {
    // What the label tool was given, to the hundredth; the record's tenths are counted from it.
    size.width = Hundredths(MmOfPoints(whole.dimension->numbers[0]));
    size.length = Hundredths(MmOfPoints(whole.dimension->numbers[1]));
  } else {
    size.width = whole.media ? whole.media->widthMm : std::max(0, LabelIdWidthMm(id));
    size.length = whole.media ? whole.media->lengthMm : std::max(0, LabelIdLengthMm(id));
    command.notes.push_back("width and length to the millimetre");
  }
  command.Millimetres("-w", size.width, true);
  command.Millimetres("-h", size.length, true);
  return size;
}

// The margins from both table lines, else from the media command file's dots (with what the
// imaging-area line gives), else the left and top margins of the imaging-area line alone.
std::optional<RecordMargins> Margins(const std::string& id, const Whole& whole, Size size,
                                     Command& command) {
  if (whole.area != nullptr && whole.dimension != nullptr) {
    static const MediaFile kNoMedia;
    if (std::optional<TableGeometry> g = ReadTableGeometry(
            id, *whole.area, *whole.dimension, whole.mediaFile ? *whole.mediaFile : kNoMedia))
      return RecordMargins{g->left, g->top, g->right, g->bottom};
  }
  const TaggedLine* area = whole.area;
  if (whole.media) {
    RecordMargins margins =
        MarginsOfRecord(*whole.media, size.width, size.length,
                        area ? std::optional<double>(MmOfPoints(area->numbers[0])) : std::nullopt);
    if (area != nullptr) {
      margins.top = MmOfPoints(area->numbers[1]);
      command.notes.push_back("right and bottom margins to the dot");
    } else {
      command.notes.push_back("margins to the dot");
    }
    return margins;
  }
  if (area != nullptr) {
    command.unknown.push_back("right and bottom margins");
    return RecordMargins{MmOfPoints(area->numbers[0]), MmOfPoints(area->numbers[1]), 0, 0};
  }
  command.unknown.push_back("margins");
  return std::nullopt;
}

void AddMargins(const std::optional<RecordMargins>& margins, Command& command) {
  if (!margins)
    return;
  command.Millimetres("-t", margins->top, false);
  command.Millimetres("-b", margins->bottom, false);
  command.Millimetres("-l", margins->left, false);
  command.Millimetres("-r", margins->right, false);
}

// Gap, media type, marks, energy and the sensor settings: the media command file alone has them.
void AddMedia(const std::optional<MediaFields>& media, Command& command) {
  if (!media) {
    command.unknown.push_back("gap, media type, marks, energy");
    return;
  }
  // The record's media kind is the label tool's -S value.
  if (media->mediaKind == kDieCutLabel)
    command.Millimetres(
        "-g", MmOfDots(media->feedLength - media->printLength - media->topDots - media->bottomDots),
        false);
  if (media->mediaKind == kDieCutLabel || media->mediaKind == kMediaWithMarks)
    command.Number("-S", media->mediaKind);
  if (media->mediaKind == kMediaWithMarks) {
    command.Millimetres("-m", MmOfDots(media->markLengthDots), true);
    command.Millimetres("-o", MmOfDots(media->markOffsetDots), true);
  }
  if (media->energyRank != DefaultEnergyRank(kResolution))
    command.Number("-e", media->energyRank);
  if (media->st != 0)
    command.Number("-st", media->st);
  if (media->sd != 0)
    command.Number("-sd", media->sd);
}

// The words, then the notes in a comment after two blanks.
std::string Text(Command command) {
  if (!command.unknown.empty())
    command.notes.push_back("not known: " + Joined(command.unknown, ", "));
  std::string text = Joined(command.words, " ");
  if (!command.notes.empty())
    text += "  # " + Joined(command.notes, "; ");
  return text;
}

}  // namespace

std::string ShellWord(const std::string& word) {
  constexpr const char* kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_@%+=:,./-";
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string::npos)
    return word;
  // A word that a terminal would act on goes in $'...' with its bytes beyond ASCII as \xNN, so
  // that the command shows nothing the terminal acts on and still gives the word byte for byte.
  if (PrintableName(word, word.size()) != word) {
    std::string quoted = "$'";
    for (char c : word) {
      const unsigned char u = static_cast<unsigned char>(c);
      char escape[8];
      if (u < 0x20 || u >= 0x7F) {
        std::snprintf(escape, sizeof escape, "\\x%02x", u);
        quoted += escape;
      } else {
        quoted += (c == '\'' || c == '\\' ? "\\" : "") + std::string(1, c);
      }
    }
    return quoted + "'";
  }
  std::string quoted = "'";
  for (char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReaddCommand(const std::string& modelDir, const std::string& queue,
                         const std::string& id, const std::string& name,
                         const RemainingLines& remaining) {
  const Whole whole = WholeOf(remaining);
  Command command = Head(modelDir, queue, name);
  const Size size = AddSize(id, whole, command);
  AddMargins(Margins(id, whole, size, command), command);
  AddMedia(whole.media, command);
  return Text(std::move(command));
}
