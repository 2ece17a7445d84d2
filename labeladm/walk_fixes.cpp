// What the walk records: the problems it finds, one fix line per fix, and the changes of the
// driver files those fixes make.
#include <algorithm>

#include "diagnosis_walk.h"
#include "label_id.h"
#include "removal_rewrites.h"

void DiagnosisWalk::Report(ProblemKind kind, const std::string& place, std::size_t line,
                           std::string_view id, std::string_view name, const std::string& message) {
  out_.problems.push_back({kind, place, line, std::string(id), std::string(name), message, "", ""});
}

void DiagnosisWalk::Fix(const std::string& text) {
  out_.fixes.push_back(text);
}

void DiagnosisWalk::DropLine(DriverFile file, std::size_t index) {
  ::DropLine(inv_.files[Index(file)], index, Change(file));
}

void DiagnosisWalk::AppendLine(DriverFile file, const std::string& line) {
  std::string& appended = Change(file).appended;
  if (appended.empty())
    appended = AfterLastLine(inv_.files[Index(file)]);
  appended += line;
}

// The label tool's removal of the identifier from every driver file.
void DiagnosisWalk::RemoveEverywhere(std::string_view id) {
  if (!removedIds_.Insert(id))
    return;
  const std::string removed(id);
  AddRemoval(inv_, removed, removed, out_.changes);
}

// The removal of a format whose size is not known, with the command that adds it again from
// what is left of it, and where the settings file's selection of it goes.
void DiagnosisWalk::RemoveIncomplete(const LabelFormat& f, const FormatLines& lines,
                                     const GeometrySearch& search) {
  RemoveEverywhere(f.id);
  std::string selection;
  std::string moved;
  if (f.selected) {
    selection = kMediaSizeResetLine;
    selection.pop_back();  // the line end
    moved = "; the settings file's selection of it becomes " + selection;
  }
  Decided(lines, "remove", selection);
  const std::string queue = queue_ != nullptr ? queue_->queue : "";
  // Restore's search was of the same remains (Surviving).
  const std::string command =
      search.done ? ReaddCommandOf(inv_.modelDir, queue, f.name, search.found)
                  : ReaddCommand(inv_.modelDir, queue, f.id, f.name,
                                 {lines.wrongName ? std::nullopt
                                                  : TextOf(DriverFile::kPaperInfo, lines.info),
                                  TextOf(DriverFile::kImagingArea, lines.area),
                                  TextOf(DriverFile::kPaperDimension, lines.dimension),
                                  f.media.state == MediaFileState::kMissing ? nullptr : &f.media});
  Fix("removed incomplete label format " + Quoted(f.name) + " (" + f.id + ")" + moved +
      "; add it again with\n  " + command);
}

// Says, on each of the format's problems, what repair does to it.
void DiagnosisWalk::Decided(const FormatLines& lines, const char* repair,
                            const std::string& selection) {
  for (std::size_t p : lines.problems) {
    out_.problems[p].repair = repair;
    out_.problems[p].selectionAfter = selection;
  }
}

std::optional<std::string_view> DiagnosisWalk::TextOf(DriverFile file,
                                                      const TaggedLine* line) const {
  if (line == nullptr)
    return std::nullopt;
  return std::string_view(inv_.files[Index(file)].lines[line->line]);
}

// What is left of the format for geometry_search: its lines (the paper information line only
// where it names the format) and whatever its media command file holds.
SurvivingFiles DiagnosisWalk::Surviving(const LabelFormat& f, const FormatLines& lines) const {
  SurvivingFiles files;
  files.id = f.id;
  files.name = f.name;
  auto line = [&](DriverFile file, const TaggedLine* tagged) {
    const std::optional<std::string_view> text = TextOf(file, tagged);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
  };
  if (!lines.wrongName)
    files.paperInfoLine = line(DriverFile::kPaperInfo, lines.info);
  files.imagingAreaLine = line(DriverFile::kImagingArea, lines.area);
  files.paperDimensionLine = line(DriverFile::kPaperDimension, lines.dimension);
  files.mediaCommand = f.media.bytes;
  return files;
}

// The paper information line with the label entry's name in place of the one it has (both
// fit the identifier's name-length field, so they are of one length).
std::string DiagnosisWalk::Renamed(const TaggedLine& line, const std::string& name) const {
  std::string text(inv_.files[Index(DriverFile::kPaperInfo)].lines[line.line]);
  const std::size_t at = text.find(kLabelIdPrefix) + kLabelNameOffset;
  return text.replace(at, line.name.size(), name);
}

void DiagnosisWalk::KeepFormat(std::size_t at) {
  kept_[at] = true;
}

void DiagnosisWalk::Keep(std::string_view id, std::string_view name) {
  keptIds_.Add(id);
  keptNames_.Add(name);
}

namespace {

// The earliest entry of the key, if any.
const FormatKey* FirstOf(const std::vector<FormatKey>& sorted, std::string_view key) {
  auto found =
      std::lower_bound(sorted.begin(), sorted.end(), key,
                       [](const FormatKey& entry, std::string_view k) { return entry.first < k; });
  return found != sorted.end() && found->first == key ? &*found : nullptr;
}

}  // namespace

bool DiagnosisWalk::HasFormatId(std::string_view id) const {
  return FirstOf(byId_, id) != nullptr;
}

// A kept entry is the earliest of its identifier, and of its name among those that do not
// repeat an identifier: every later one is dropped or removed.
bool DiagnosisWalk::KeptId(std::string_view id) const {
  const FormatKey* first = FirstOf(byId_, id);
  return (first != nullptr && kept_[first->second]) || keptIds_.Contains(id);
}

bool DiagnosisWalk::KeptName(std::string_view name) const {
  const FormatKey* first = FirstOf(byName_, name);
  return (first != nullptr && kept_[first->second]) || keptNames_.Contains(name);
}
