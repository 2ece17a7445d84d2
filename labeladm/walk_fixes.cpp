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
  const std::string id(f.id);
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
      search.done ? ReaddCommandOf(inv_.modelDir, queue, std::string(f.name), search.found)
                  : ReaddCommand(inv_.modelDir, queue, id, std::string(f.name),
                                 {lines.wrongName ? std::nullopt
                                                  : TextOf(DriverFile::kPaperInfo, lines.info),
                                  TextOf(DriverFile::kImagingArea, lines.area),
                                  TextOf(DriverFile::kPaperDimension, lines.dimension),
                                  f.media.state == MediaFileState::kMissing ? nullptr : &f.media});
  Fix("removed incomplete label format " + Quoted(f.name) + " (" + id + ")" + moved +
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
                                                      const std::optional<TaggedLine>& line) const {
  if (!line)
    return std::nullopt;
  return LineAt(inv_.files[Index(file)], line->line);
}

// What is left of the format for geometry_search: its lines (the paper information line only
// where it names the format) and whatever its media command file holds.
SurvivingFiles DiagnosisWalk::Surviving(const LabelFormat& f, const FormatLines& lines) const {
  SurvivingFiles files;
  files.id = f.id;
  files.name = f.name;
  auto line = [&](DriverFile file, const std::optional<TaggedLine>& tagged) {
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
  std::string text(LineAt(inv_.files[Index(DriverFile::kPaperInfo)], line.line));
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

// The earliest entry of `sorted` with the key, if any.
std::optional<std::size_t> FirstOf(const std::vector<LabelFormat>& formats,
                                   std::string_view LabelFormat::*key, const FormatOrder& sorted,
                                   std::string_view value) {
  auto found =
      std::lower_bound(sorted.begin(), sorted.end(), value,
                       [&](std::uint32_t at, std::string_view v) { return formats[at].*key < v; });
  if (found == sorted.end() || formats[*found].*key != value)
    return std::nullopt;
  return *found;
}

}  // namespace

bool DiagnosisWalk::HasFormatId(std::string_view id) const {
  return FirstOf(inv_.formats, &LabelFormat::id, byId_, id).has_value();
}

bool DiagnosisWalk::IsEntryName(std::string_view name) const {
  const FormatOrder& all = allByName_.empty() ? byName_ : allByName_;
  return FirstOf(inv_.formats, &LabelFormat::name, all, name).has_value();
}

// A kept entry is the earliest of its identifier, and of its name among those that do not
// repeat an identifier: every later one is dropped or removed.
bool DiagnosisWalk::KeptId(std::string_view id) const {
  const std::optional<std::size_t> first = FirstOf(inv_.formats, &LabelFormat::id, byId_, id);
  return (first && kept_[*first]) || keptIds_.Contains(id);
}

bool DiagnosisWalk::KeptName(std::string_view name) const {
  const std::optional<std::size_t> first = FirstOf(inv_.formats, &LabelFormat::name, byName_, name);
  return (first && kept_[*first]) || keptNames_.Contains(name);
}
