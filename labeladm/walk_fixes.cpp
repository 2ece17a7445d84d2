// What the walk records: the problems it finds, one fix line per fix, and the changes of the
// driver files those fixes make.
#include "diagnosis_walk.h"
#include "label_id.h"
#include "removal_rewrites.h"

void DiagnosisWalk::Report(ProblemKind kind, const std::string& place, std::size_t line,
                           const std::string& id, const std::string& name,
                           const std::string& message) {
  out_.problems.push_back({kind, place, line, id, name, message, "", ""});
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
void DiagnosisWalk::RemoveEverywhere(const std::string& id) {
  if (!removedIds_.insert(id).second)
    return;
  AddRemoval(inv_, id, id, out_.changes);
}

// The removal of a format whose size is not known, with the command that adds it again from
// what is left of it, and where the settings file's selection of it goes.
void DiagnosisWalk::RemoveIncomplete(const LabelFormat& f, const FormatLines& lines) {
  RemoveEverywhere(f.id);
  std::string selection;
  std::string moved;
  if (f.selected) {
    selection = kMediaSizeResetLine;
    selection.pop_back();  // the line end
    moved = "; the settings file's selection of it becomes " + selection;
  }
  Decided(lines, "remove", selection);
  Fix("removed incomplete label format " + Quoted(f.name) + " (" + f.id + ")" + moved +
      "; add it again with\n  " +
      ReaddCommand(inv_.modelDir, queue_ != nullptr ? queue_->queue : "", f.id, f.name,
                   {lines.wrongName ? nullptr : TextOf(DriverFile::kPaperInfo, lines.info),
                    TextOf(DriverFile::kImagingArea, lines.area),
                    TextOf(DriverFile::kPaperDimension, lines.dimension),
                    f.media.state == MediaFileState::kMissing ? nullptr : &f.media}));
}

// Says, on each of the format's problems, what repair does to it.
void DiagnosisWalk::Decided(const FormatLines& lines, const char* repair,
                            const std::string& selection) {
  for (std::size_t p : lines.problems) {
    out_.problems[p].repair = repair;
    out_.problems[p].selectionAfter = selection;
  }
}

const std::string* DiagnosisWalk::TextOf(DriverFile file, const TaggedLine* line) const {
  return line != nullptr ? &inv_.files[Index(file)].lines[line->line] : nullptr;
}

// What is left of the format for geometry_search: its lines (the paper information line only
// where it names the format) and whatever its media command file holds.
SurvivingFiles DiagnosisWalk::Surviving(const LabelFormat& f, const FormatLines& lines) const {
  SurvivingFiles files;
  files.id = f.id;
  files.name = f.name;
  auto line = [&](DriverFile file, const TaggedLine* tagged) {
    const std::string* text = TextOf(file, tagged);
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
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
  std::string text = inv_.files[Index(DriverFile::kPaperInfo)].lines[line.line];
  const std::size_t at = text.find(kLabelIdPrefix) + kLabelNameOffset;
  return text.replace(at, line.name.size(), name);
}

void DiagnosisWalk::Keep(const std::string& id, const std::string& name) {
  keptIds_.insert(id);
  keptNames_.insert(name);
}
