#include "diagnosis.h"

#include "diagnosis_walk.h"
#include "printable_name.h"

DiagnosisWalk::DiagnosisWalk(const ModelInventory& inventory, QueuePpd* queue, Diagnosis& out)
    : inv_(inventory), queue_(queue), out_(out) {
  if (queue_ != nullptr) {
    PpdPageSizes read = ReadPpdPageSizes(queue_->text);
    pageSizes_ = std::move(read.sizes);
    encoding_ = std::move(read.encoding);
  }
  for (const LabelFormat& format : inv_.formats) {
    funcIds_.insert(format.id);
    funcNames_.insert(format.name);
  }
}

void DiagnosisWalk::Run() {
  MalformedLines();
  Formats();
  MissingSection();
  Orphans();
  Selections();
  TemporaryFiles();
  MediaFiles();
  Queue();
}

const char* ProblemKindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kMalformedLine:
      return "malformed-line";
    case ProblemKind::kMissingLine:
      return "missing-line";
    case ProblemKind::kWrongName:
      return "wrong-name";
    case ProblemKind::kDuplicateLine:
      return "duplicate-line";
    case ProblemKind::kDuplicateId:
      return "duplicate-id";
    case ProblemKind::kDuplicateName:
      return "duplicate-name";
    case ProblemKind::kOrphanLine:
      return "orphan-line";
    case ProblemKind::kMissingMediaFile:
      return "missing-media-file";
    case ProblemKind::kBadMediaFile:
      return "bad-media-file";
    case ProblemKind::kOrphanMediaFile:
      return "orphan-media-file";
    case ProblemKind::kDanglingSelection:
      return "dangling-selection";
    case ProblemKind::kTemporaryFile:
      return "temporary-file";
    case ProblemKind::kQueueMissing:
      return "queue-missing-page-size";
    case ProblemKind::kQueueDiffers:
      return "queue-wrong-page-size";
    case ProblemKind::kQueueUnknown:
      return "queue-unknown-page-size";
  }
  return "";
}

Diagnosis Diagnose(const ModelInventory& inventory, QueuePpd* queue) {
  Diagnosis diagnosis;
  DiagnosisWalk(inventory, queue, diagnosis).Run();
  return diagnosis;
}

std::string DescribeProblem(const Problem& problem) {
  // A place is a file's path (its name read from a directory, for a media command file) or a
  // queue's name.
  std::string text = PrintableName(problem.place, kPrintablePathLength);
  if (problem.line > 0)
    text += ":" + std::to_string(problem.line);
  text += ": " + problem.message + " [" + ProblemKindName(problem.kind) + "]";
  if (problem.repair == "restore")
    text += "; repair restores it";
  else if (problem.repair == "rebuild")
    text += "; repair rebuilds it";
  else if (problem.repair == "remove")
    text += "; repair removes the label format";
  if (!problem.selectionAfter.empty())
    text += ", and the settings file's selection of it becomes " + problem.selectionAfter;
  return text;
}
