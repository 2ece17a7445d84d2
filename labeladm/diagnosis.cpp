#include "diagnosis.h"

#include <algorithm>
#include <utility>

#include "diagnosis_walk.h"
#include "printable_name.h"

namespace {

// Formats by `key`, then by position, leaving out those `skipped`.
template <typename Key>
std::vector<FormatKey> SortedBy(const std::vector<LabelFormat>& formats, Key LabelFormat::*key,
                                const std::vector<bool>& skipped) {
  std::vector<FormatKey> keys;
  keys.reserve(formats.size());
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (!skipped[i])
      keys.emplace_back(formats[i].*key, i);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Which formats of `sorted` have the key of an earlier one.
std::vector<bool> Repeats(const std::vector<FormatKey>& sorted, std::size_t count) {
  std::vector<bool> repeats(count, false);
  for (std::size_t k = 1; k < sorted.size(); ++k) {
    if (sorted[k].first == sorted[k - 1].first)
      repeats[sorted[k].second] = true;
  }
  return repeats;
}

}  // namespace

DiagnosisWalk::DiagnosisWalk(const ModelInventory& inventory, QueuePpd* queue, Diagnosis& out)
    : inv_(inventory), queue_(queue), out_(out) {
  if (queue_ != nullptr) {
    PpdPageSizes read = ReadPpdPageSizes(queue_->text);
    pageSizes_ = std::move(read.sizes);
    encoding_ = std::move(read.encoding);
  }
  const std::size_t count = inv_.formats.size();
  byId_ = SortedBy(inv_.formats, &LabelFormat::id, std::vector<bool>(count, false));
  repeatsId_ = Repeats(byId_, count);
  // A later entry's name counts only when its identifier is its own, as the walk drops the
  // entries that repeat one.
  byName_ = SortedBy(inv_.formats, &LabelFormat::name, repeatsId_);
  repeatsName_ = Repeats(byName_, count);
  kept_.assign(count, false);
  // Every name of a label entry, those of entries that repeat an identifier included.
  std::vector<std::string_view> names;
  names.reserve(count);
  for (const LabelFormat& format : inv_.formats)
    names.push_back(format.name);
  funcNames_ = NameSet(std::move(names));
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
  for (const UnreadLine& unread : inventory.unreadLines) {
    diagnosis.warnings.push_back(
        inventory.files[Index(unread.file)].path + ":" + std::to_string(unread.line + 1) +
        ": warning: a line that no reader of the " + DriverFileLabel(unread.file) + " understands");
  }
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
