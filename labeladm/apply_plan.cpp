#include "apply_plan.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "format_completeness.h"
#include "format_file.h"
#include "format_files.h"
#include "label_page_size.h"
#include "page_size_match.h"
#include "ppd_page_sizes.h"
#include "ppd_text.h"

namespace {

// The queue's label page sizes, indexed once per run: a re-run over a thousand formats asks for
// each of them.
struct QueueIndex {
  std::string encoding;
  std::map<std::string, std::vector<const QueuePageSize*>> byId;
  std::map<std::string, std::size_t> nameCount;
};

QueueIndex IndexQueue(const PpdPageSizes& ppd) {
  QueueIndex index;
  index.encoding = ppd.encoding;
  for (const QueuePageSize& pageSize : ppd.sizes) {
    index.byId[pageSize.id].push_back(&pageSize);
    ++index.nameCount[pageSize.name];
  }
  return index;
}

// Whether the queue offers the format as the only page size of its name, with the entries the
// companion program writes for it (to within the tables' rounding, as check accepts them).
bool QueueAsDeclared(const QueueIndex& index, const std::string& id,
                     const DeclaredFormat& declared) {
  const LabelPageSize size = ExpectedPageSize(declared, id);
  std::string bytes, error;
  if (!NameToPpdCharset(size.name, index.encoding, bytes, &error))
    return false;
  auto withId = index.byId.find(id);
  if (withId == index.byId.end() || withId->second.size() != 1)
    return false;
  auto sameName = index.nameCount.find(bytes);
  return sameName != index.nameCount.end() && sameName->second == 1 &&
         PageSizeMismatch(*withId->second.front(), size, bytes).empty();
}

// A name and an identifier it has in the driver files: each label entry's, then each paper
// information line's (which a removal cut short may have left alone), in file order.
struct NamedId {
  std::string_view name;
  std::string_view id;
};

std::vector<NamedId> NamedIds(const ModelInventory& inventory) {
  std::vector<NamedId> named;
  for (const LabelFormat& format : inventory.formats)
    named.push_back({format.name, format.id});
  for (const TaggedLine& line : TaggedLines(inventory, DriverFile::kPaperInfo)) {
    if (line.fault == LineFault::kNone)
      named.push_back({line.name, line.id});
  }
  return named;
}

// Every identifier a name has in the driver files, each once, in file order.
using IdsOfName = std::map<std::string, std::vector<std::string>>;

IdsOfName IdsOfNames(const std::vector<NamedId>& named) {
  IdsOfName idsOfName;
  for (const NamedId& entry : named) {
    std::vector<std::string>& ids = idsOfName[std::string(entry.name)];
    if (std::find(ids.begin(), ids.end(), entry.id) == ids.end())
      ids.emplace_back(entry.id);
  }
  return idsOfName;
}

// The identifiers a new one must not clash with: every line's of the driver files and every page
// size's of the queue.
std::set<std::string> UsedIds(const ModelInventory& inventory, const QueueView* queue) {
  std::set<std::string> used;
  for (DriverFile file : kDriverFiles) {
    for (const TaggedLine& line : TaggedLines(inventory, file))
      used.emplace(line.id);
  }
  if (queue != nullptr) {
    for (const QueuePageSize& pageSize : queue->ppd.sizes)
      used.insert(pageSize.id);
  }
  return used;
}

// What a declared format needs, its new identifier aside: nothing when its files (and the
// queue's page size, when the queue is included) are in place; its page size back when only
// the queue lacks it, since the driver files decide; else an addition or a replacement.
std::optional<ApplyChange> ChangeFor(const DeclaredFormat& format, const ModelInventory& inventory,
                                     const IdsOfName& idsOfName, const QueueIndex* queue) {
  ApplyChange change;
  change.name = format.request.labelName;
  change.format = &format;
  auto known = idsOfName.find(change.name);
  if (known == idsOfName.end()) {
    change.action = ApplyAction::kAdd;
    return change;
  }
  const std::vector<std::string>& ids = known->second;
  change.oldIds = ids;
  const std::optional<std::size_t> at = FindFormatById(inventory, ids.front());
  const bool filesInPlace = ids.size() == 1 && at &&
                            FilesAsDeclared(inventory, inventory.formats[*at], format);
  if (!filesInPlace) {
    change.action = ApplyAction::kReplace;
    return change;
  }
  if (queue == nullptr || QueueAsDeclared(*queue, ids.front(), format))
    return std::nullopt;
  change.action = ApplyAction::kRestorePageSize;
  change.newId = ids.front();
  return change;
}

// With pruning: every name of the driver files that the file does not declare goes, once, in
// file order, and so do the media command files of no declared format (those of pruned formats,
// and ones a removal left behind).
void AddPrunes(const ModelInventory& inventory, const std::vector<NamedId>& named,
               const IdsOfName& idsOfName, const std::set<std::string>& declaredNames,
               ApplyPlan& plan) {
  std::set<std::string> pruned;
  for (const NamedId& entry : named) {
    const std::string name(entry.name);
    if (declaredNames.count(name) || !pruned.insert(name).second)
      continue;
    ApplyChange change;
    change.action = ApplyAction::kRemove;
    change.name = name;
    change.oldIds = idsOfName.at(name);
    plan.changes.push_back(std::move(change));
  }
  for (const MediaCommandFile& file : inventory.mediaFiles) {
    const std::string name(file.name);
    if (file.regular && !declaredNames.count(name) && !pruned.count(name))
      plan.strayMediaFiles.push_back(name + kMediaCommandFileSuffix);
  }
}

}  // namespace

bool CheckNamesForQueue(const std::vector<DeclaredFormat>& declared, const std::string& encoding,
                        std::string* err) {
  for (std::size_t i = 0; i < declared.size(); ++i) {
    const std::string& name = declared[i].request.labelName;
    std::string bytes, reason;
    if (!NameToPpdCharset(name, encoding, bytes, &reason)) {
      *err = EntryPlace(i) + " (\"" + name + "\"): " + reason;
      return false;
    }
  }
  return true;
}

ApplyPlan PlanApply(const ModelInventory& inventory, const std::vector<DeclaredFormat>& declared,
                    bool prune, const QueueView* queue, const LabelClock& clock) {
  const std::vector<NamedId> named = NamedIds(inventory);
  const IdsOfName idsOfName = IdsOfNames(named);
  QueueIndex queueIndex;
  if (queue != nullptr)
    queueIndex = IndexQueue(queue->ppd);
  std::set<std::string> used = UsedIds(inventory, queue);

  ApplyPlan plan;
  std::set<std::string> declaredNames;
  for (const DeclaredFormat& format : declared) {
    declaredNames.insert(format.request.labelName);
    std::optional<ApplyChange> change =
        ChangeFor(format, inventory, idsOfName, queue != nullptr ? &queueIndex : nullptr);
    if (!change) {
      plan.unchanged.push_back(format.request.labelName);
      continue;
    }
    if (change->action != ApplyAction::kRestorePageSize) {
      change->newId = NewLabelId(format.request, used, clock);
      used.insert(change->newId);
    }
    plan.changes.push_back(std::move(*change));
  }
  if (prune)
    AddPrunes(inventory, named, idsOfName, declaredNames, plan);
  return plan;
}
