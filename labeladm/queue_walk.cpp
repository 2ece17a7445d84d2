// The walk over the queue's page sizes: each format complete in the driver files keeps or gets
// back the page size its lines give, and the page sizes of no format that stays go.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "diagnosis_walk.h"
#include "ipp_media_sizes.h"
#include "page_size_match.h"
#include "ppd_text.h"
#include "recovered_geometry.h"

// The queue's page size of a format that is complete in the driver files: left alone when it
// is the one the format's lines give (page_size_match.h), else put back from them. One that
// cannot be put back is reported; the format stays either way.
void DiagnosisWalk::PutPageSizeBack(const std::string& id, const std::string& name,
                                    const TaggedLine& area, const TaggedLine& dimension,
                                    const MediaFile& media) {
  if (queue_ == nullptr)
    return;
  const QueuePageSize* present = nullptr;
  for (const QueuePageSize& size : pageSizes_) {
    if (size.id == id)
      present = &size;
  }
  std::optional<RecoveredPageSize> expected = RecoverPageSize(id, name, area, dimension, media);
  std::string bytes;
  std::string unfit;
  const bool nameFits = NameToPpdCharset(name, encoding_, bytes, &unfit);
  std::string differs;
  if (present != nullptr && nameFits && expected) {
    differs = PageSizeMismatch(*present, expected->size, bytes);
    if (differs.empty())
      return;
  }
  const std::string place = "queue " + queue_->queue;
  if (present == nullptr) {
    Report(ProblemKind::kQueueMissing, place, 0, id, name,
           "label format " + Quoted(name) + " (" + id + ") is no page size of the queue");
  } else {
    Report(ProblemKind::kQueueDiffers, place, 0, id, name,
           "page size " + id + " is not the one the label format " + Quoted(name) + " gives" +
               (differs.empty() ? "" : ": " + differs));
  }
  const std::size_t problem = out_.problems.size() - 1;
  if (!nameFits || !expected) {
    NotRestorable(
        problem, id, name,
        nameFits ? "its imaging-area and paper-dimension lines give no page size" : unfit);
    return;
  }
  pageAdds_.push_back({expected->size, out_.fixes.size(), problem});
  Fix((present == nullptr ? "added page size " + id + " for " + Quoted(name) + " to queue "
                          : "replaced page size " + id + " for " + Quoted(name) + " on queue ") +
      queue_->queue + NearestNote(expected->exact));
}

void DiagnosisWalk::NotRestorable(std::size_t problem, const std::string& id,
                                  const std::string& name, const std::string& reason) {
  out_.problems[problem].message += "; it cannot be put back: " + reason;
  out_.notRestored.push_back("queue " + queue_->queue + ": page size " + id + " for " +
                             Quoted(name) + " cannot be put back: " + reason +
                             "; the label format stays in the driver files");
}

void DiagnosisWalk::Queue() {
  if (queue_ == nullptr)
    return;
  const std::string place = "queue " + queue_->queue;
  std::vector<std::string> unknown;
  for (const QueuePageSize& size : pageSizes_) {
    if (KeptId(size.id))
      continue;
    if (!HasFormatId(size.id) && !removedIds_.Contains(size.id))
      Report(ProblemKind::kQueueUnknown, place, 0, size.id, size.name,
             "page size " + size.id + " belongs to no label format");
    unknown.push_back(size.id);
    Fix("removed page size " + size.id + " from queue " + queue_->queue);
  }
  std::string& ppd = queue_->text;
  if (!unknown.empty()) {
    EditResult removed = RemoveLabelPageSizesById(ppd, unknown);
    if (removed.status == EditStatus::kChanged)
      ppd = removed.ppd;
  }
  // What the PPD refuses is tried again after the others, as long as some go in: a page size
  // put back may take out the broken entry that stood in another's way.
  std::vector<std::pair<const PageSizeAdd*, std::string>> pending;
  for (const PageSizeAdd& add : pageAdds_)
    pending.emplace_back(&add, "");
  for (bool progress = true; progress && !pending.empty();) {
    progress = false;
    std::vector<std::pair<const PageSizeAdd*, std::string>> refused;
    for (const auto& [add, reason] : pending) {
      EditResult old = RemoveLabelPageSizesById(ppd, {add->size.id});
      EditResult added =
          AddLabelPageSize(old.status == EditStatus::kChanged ? old.ppd : ppd, add->size);
      if (added.status != EditStatus::kChanged) {
        refused.emplace_back(add, added.error);
        continue;
      }
      ppd = added.ppd;
      progress = true;
    }
    pending.swap(refused);
  }
  for (const auto& [add, reason] : pending) {
    // The PPD refuses it: no fix, and the page size stays as it was.
    out_.fixes[add->fix].clear();
    NotRestorable(add->problem, add->size.id, add->size.name, reason);
  }
  out_.fixes.erase(std::remove(out_.fixes.begin(), out_.fixes.end(), std::string()),
                   out_.fixes.end());
  IppWarnings();
}

namespace {

std::string Millimetres(int hundredths) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", hundredths / 100.0);
  return text;
}

}  // namespace

void DiagnosisWalk::IppWarnings() {
  for (const IppLookalike& alike : IppLookalikes(queue_->fetched)) {
    out_.warnings.push_back("queue " + PrintableName(queue_->queue) + ": warning: IPP clients " +
                            "cannot tell label format " + Quoted(alike.name) + " (" + alike.id +
                            ") from page size " + PrintableName(alike.other) + ": CUPS shows " +
                            "both as " + Millimetres(alike.width) + " x " +
                            Millimetres(alike.length) + " mm and offers them only one");
  }
}
