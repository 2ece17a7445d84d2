#include "readd_command.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "label_request.h"
#include "label_units.h"
#include "media_record.h"
#include "record_margins.h"
#include "recovered_geometry.h"

namespace {

constexpr int kResolution = static_cast<int>(kPrinterResolution);
double Hundredths(double mm) {
  return std::round(mm * 100) / 100;
}

unsigned HexField(const std::string& id, std::size_t at, std::size_t digits) {
  return static_cast<unsigned>(std::strtoul(id.substr(at, digits).c_str(), nullptr, 16));
}

std::string Joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const std::string& word : words)
    text += (text.empty() ? "" : separator) + word;
  return text;
}

}  // namespace

std::string ShellWord(const std::string& word) {
  constexpr const char* kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_@%+=:,./-";
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string::npos)
    return word;
  std::string quoted = "'";
  for (char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReaddCommand(const std::string& modelDir, const std::string& queue,
                         const std::string& id, const std::string& name,
                         const RemainingLines& remaining) {
  const std::vector<double> areaNumbers = remaining.area != nullptr ? TableNumbers(*remaining.area)
                                                                    : std::vector<double>();
  const std::vector<double> dimensionNumbers =
      remaining.dimension != nullptr ? TableNumbers(*remaining.dimension) : std::vector<double>();
  const TaggedLine* area = areaNumbers.size() == 4 ? remaining.area : nullptr;
  const TaggedLine* dimension = dimensionNumbers.size() == 2 ? remaining.dimension : nullptr;
  std::optional<MediaFields> media;
  MediaRecord record;
  if (remaining.media != nullptr && remaining.media->state == MediaFileState::kGood &&
      MediaRecordOfFile(remaining.media->bytes, &record))
    media = DecodeMediaRecord(record);

  std::vector<std::string> words;
  if (const char* root = std::getenv("SORVANE_ROOT"); root != nullptr && *root != '\0')
    words.push_back("SORVANE_ROOT=" + ShellWord(root));
  words.push_back("vnpapertoollpr_" + modelDir);
  words.insert(words.end(),
               {"-P", queue.empty() ? "QUEUE" : ShellWord(queue), "-n", ShellWord(name)});
  std::vector<std::string> notes;
  std::vector<std::string> unknown;
  auto option = [&](const char* flag, double mm, bool evenZero) {
    if (evenZero || MillimetreText(mm) != "0")
      words.insert(words.end(), {flag, MillimetreText(mm)});
  };

  double width = 0;
  double length = 0;
  if (dimension != nullptr) {
    // What the label tool was given, to the hundredth; the record's tenths are counted from it.
    width = Hundredths(MmOfPoints(dimensionNumbers[0]));
    length = Hundredths(MmOfPoints(dimensionNumbers[1]));
  } else {
    width = media ? media->widthMm : HexField(id, 5, 2);
    length = media ? media->lengthMm : HexField(id, 7, 3);
    notes.push_back("width and length to the millimetre");
  }
  option("-w", width, true);
  option("-h", length, true);

  std::optional<RecordMargins> margins;
  if (area != nullptr && dimension != nullptr) {
    static const MediaFile kNoMedia;
    if (std::optional<TableGeometry> g =
            ReadTableGeometry(id, *area, *dimension, remaining.media ? *remaining.media : kNoMedia))
      margins = RecordMargins{g->left, g->top, g->right, g->bottom};
  }
  if (!margins && media) {
    margins =
        MarginsOfRecord(*media, width, length,
                        area ? std::optional<double>(MmOfPoints(areaNumbers[0])) : std::nullopt);
    if (area != nullptr) {
      margins->top = MmOfPoints(areaNumbers[1]);
      notes.push_back("right and bottom margins to the dot");
    } else {
      notes.push_back("margins to the dot");
    }
  }
  if (!margins && area != nullptr) {
    margins = RecordMargins{MmOfPoints(areaNumbers[0]), MmOfPoints(areaNumbers[1]), 0, 0};
    unknown.push_back("right and bottom margins");
  }
  if (margins) {
    option("-t", margins->top, false);
    option("-b", margins->bottom, false);
    option("-l", margins->left, false);
    option("-r", margins->right, false);
  } else {
    unknown.push_back("margins");
  }

  if (media) {
    // The record's media kind is the label tool's -S value.
    if (media->mediaKind == kDieCutLabel)
      option("-g",
             MmOfDots(media->feedLength - media->printLength - media->topDots - media->bottomDots),
             false);
    if (media->mediaKind == kDieCutLabel || media->mediaKind == kMediaWithMarks)
      words.insert(words.end(), {"-S", std::to_string(media->mediaKind)});
    if (media->mediaKind == kMediaWithMarks) {
      option("-m", MmOfDots(media->markLengthDots), true);
      option("-o", MmOfDots(media->markOffsetDots), true);
    }
    if (media->energyRank != DefaultEnergyRank(kResolution))
      words.insert(words.end(), {"-e", std::to_string(media->energyRank)});
    if (media->st != 0)
      words.insert(words.end(), {"-st", std::to_string(media->st)});
    if (media->sd != 0)
      words.insert(words.end(), {"-sd", std::to_string(media->sd)});
  } else {
    unknown.push_back("gap, media type, marks, energy");
  }

  if (!unknown.empty())
    notes.push_back("not known: " + Joined(unknown, ", "));
  std::string command = Joined(words, " ");
  if (!notes.empty())
    command += "  # " + Joined(notes, "; ");
  return command;
}
