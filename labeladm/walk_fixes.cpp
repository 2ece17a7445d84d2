// What the walk records: the problems it finds, one fix line per fix, and the changes of the
// driver files those fixes make.
#include "diagnosis_walk.h"
#include "label_id.h"

void DiagnosisWalk::Report(ProblemKind kind, const std::string& place, std::size_t line,
                           std::string_view id, std::string_view name, const std::string& message) {
  out_.problems.push_back({kind, place, line, std::string(id), std::string(name), message});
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

// The removal of a format that too little is left of, with the command that adds it again.
void DiagnosisWalk::RemoveIncomplete(const std::string& what, const std::string& id,
                                     const std::string& name, const RemainingLines& remaining) {
  RemoveEverywhere(id);
  Fix("removed incomplete " + what + "; add it again with\n  " +
      ReaddCommand(inv_.modelDir, queue_ != nullptr ? queue_->queue : "", id, name, remaining));
}

// The paper information line with the label entry's name in place of the one it has (both
// fit the identifier's name-length field, so they are of one length).
std::string DiagnosisWalk::Renamed(const TaggedLine& line, const std::string& name) const {
  std::string text(inv_.files[Index(DriverFile::kPaperInfo)].lines[line.line]);
  const std::size_t at = text.find(kLabelIdPrefix) + kLabelNameOffset;
  return text.replace(at, line.name.size(), name);
}

void DiagnosisWalk::Keep(std::string_view id, std::string_view name) {
  keptIds_.Add(id);
  keptNames_.Add(name);
}
