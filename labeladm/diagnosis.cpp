#include "diagnosis.h"

#include <algorithm>
#include <utility>

#include "diagnosis_walk.h"
#include "printable_name.h"

namespace {

// Formats by `key`, then by position, leaving out those `skipped`.
FormatOrder SortedBy(const std::vector<LabelFormat>& formats, std::string_view LabelFormat::*key,
                     const std::vector<bool>& skipped) {
  FormatOrder order;
  order.reserve(formats.size());
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (!skipped[i])
      order.push_back(static_cast<std::uint32_t>(i));
  }
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return formats[a].*key < formats[b].*key || (formats[a].*key == formats[b].*key && a < b);
  });
  return order;
}

// Which formats of `sorted` have the key of an earlier one.
std::vector<bool> Repeats(const std::vector<LabelFormat>& formats,
                          std::string_view LabelFormat::*key, const FormatOrder& sorted) {
  std::vector<bool> repeats(formats.size(), false);
  for (std::size_t k = 1; k < sorted.size(); ++k) {
    if (formats[sorted[k]].*key == formats[sorted[k - 1]].*key)
      repeats[sorted[k]] = true;
  }
  return repeats;
}

}  // namespace

DiagnosisWalk::DiagnosisWalk(const ModelInventory& inventory, QueuePpd* queue, Diagnosis& out)
    : inv_(inventory), queue_(queue), out_(out), byId_(inventory.formatsById) {
  if (queue_ != nullptr) {
    PpdPageSizes read = ReadPpdPageSizes(queue_->text);
    pageSizes_ = std::move(read.sizes);
    encoding_ = std::move(read.encoding);
  }
  const std::size_t count = inv_.formats.size();
  const std::vector<bool> none(count, false);
  repeatsId_ = Repeats(inv_.formats, &LabelFormat::id, byId_);
  // A later entry's name counts only when its identifier is its own, as the walk drops the
  // entries that repeat one.
  byName_ = SortedBy(inv_.formats, &LabelFormat::name, repeatsId_);
  repeatsName_ = Repeats(inv_.formats, &LabelFormat::name, byName_);
  kept_.assign(count, false);
  // Only entries that repeat an identifier are missing from byName_.
  if (std::find(repeatsId_.begin(), repeatsId_.end(), true) != repeatsId_.end())
    allByName_ = SortedBy(inv_.formats, &LabelFormat::name, none);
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
  // Reached only by a value outside the enumeration.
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
