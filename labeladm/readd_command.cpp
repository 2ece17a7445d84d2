#include "readd_command.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "geometry_search.h"
#include "label_request.h"
#include "media_record.h"
#include "printable_name.h"
#include "recovered_geometry.h"

namespace {

std::string Joined(const std::vector<std::string>& words, const char* separator) {
  std::string text;
  for (const std::string& word : words)
    text += (text.empty() ? "" : separator) + word;
  return text;
}

SurvivingFiles Surviving(const std::string& id, const std::string& name,
                         const RemainingLines& remaining) {
  SurvivingFiles files;
  files.id = id;
  files.name = name;
  auto line = [](std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
  };
  files.paperInfoLine = line(remaining.paperInfo);
  files.imagingAreaLine = line(remaining.area);
  files.paperDimensionLine = line(remaining.dimension);
  if (remaining.media != nullptr)
    files.mediaCommand = remaining.media->bytes;
  return files;
}

// The label tool's options for a format, each left out where it is the tool's own default.
std::vector<std::string> OptionsOf(const FoundGeometry& found) {
  const DeclaredFormat& format = found.format;
  const LabelRequest& request = format.request;
  const LabelGeometry& geometry = format.geometry;
  // Three decimals: the most the values found have, each written as the option reader reads it.
  auto mm = [](double value) { return MillimetreText(value, 3); };
  std::vector<std::string> words = {"-w", mm(geometry.width), "-h", mm(geometry.length)};
  const std::pair<const char*, double> margins[] = {{"-t", geometry.topMargin},
                                                    {"-b", geometry.bottomMargin},
                                                    {"-l", geometry.leftMargin},
                                                    {"-r", geometry.rightMargin}};
  for (const auto& [flag, value] : margins) {
    if (mm(value) != "0")
      words.insert(words.end(), {flag, mm(value)});
  }
  if (request.mediaType == kDieCutLabel && mm(geometry.gap) != "0")
    words.insert(words.end(), {"-g", mm(geometry.gap)});
  if (request.mediaType != kContinuousTape)
    words.insert(words.end(), {"-S", std::to_string(request.mediaType)});
  if (request.mediaType == kMediaWithMarks)
    words.insert(words.end(), {"-m", mm(geometry.mark), "-o", mm(geometry.markOffset)});
  if (format.energyGiven)
    words.insert(words.end(), {"-e", std::to_string(request.energyRank)});
  if (request.st != 0)
    words.insert(words.end(), {"-st", std::to_string(request.st)});
  if (request.sd != 0)
    words.insert(words.end(), {"-sd", std::to_string(request.sd)});
  return words;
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
  return ReaddCommandOf(modelDir, queue, name,
                        FindGeometry(Surviving(id, name, remaining), /*proveExact=*/true));
}

std::string ReaddCommandOf(const std::string& modelDir, const std::string& queue,
                           const std::string& name, const std::optional<FoundGeometry>& found) {
  std::vector<std::string> words;
  if (const char* root = std::getenv("SORVANE_ROOT"); root != nullptr && *root != '\0')
    words.push_back("SORVANE_ROOT=" + ShellWord(root));
  words.push_back("vnpapertoollpr_" + modelDir);
  words.insert(words.end(),
               {"-P", queue.empty() ? "QUEUE" : ShellWord(queue), "-n", ShellWord(name)});
  std::vector<std::string> notes;
  if (found) {
    const std::vector<std::string> options = OptionsOf(*found);
    words.insert(words.end(), options.begin(), options.end());
    if (!found->exact)
      notes.push_back("nearest");
    if (!found->unknown.empty())
      notes.push_back("not known: " + UnknownText(*found));
  } else {
    notes.push_back("not known: the geometry");
  }
  std::string command = Joined(words, " ");
  if (!notes.empty())
    command += "  # " + Joined(notes, "; ");
  return command;
}
