#include "apply_plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "format_completeness.h"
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
  if (!NameToPpdCharset(size.name, index.encoding, bytes, error))
    return false;
  auto withId = index.byId.find(id);
  if (withId == index.byId.end() || withId->second.size() != 1)
    return false;
  auto sameName = index.nameCount.find(bytes);
  return sameName != index.nameCount.end() && sameName->second == 1 &&
         PageSizeMismatch(*withId->second.front(), size, bytes).empty();
}

}  // namespace

bool CheckNamesForQueue(const std::vector<DeclaredFormat>& declared, const std::string& encoding,
                        std::string* err) {
  for (std::size_t i = 0; i < declared.size(); ++i) {
    const std::string& name = declared[i].request.labelName;
    std::string bytes, reason;
    if (!NameToPpdCharset(name, encoding, bytes, reason)) {
      *err = "entry " + std::to_string(i) + " (\"" + name + "\"): " + reason;
      return false;
    }
  }
  return true;
}

ApplyPlan PlanApply(const ModelInventory& inventory, const std::vector<DeclaredFormat>& declared,
                    bool prune, const QueueView* queue, const LabelClock& clock) {
  // Every identifier a name has anywhere: label entries, paper information lines (which a
  // removal cut short may have left alone) and page sizes of the queue.
  std::map<std::string, std::vector<std::string>> idsOfName;
  std::set<std::string> used;
  auto note = [&](const std::string& name, const std::string& id) {
    std::vector<std::string>& ids = idsOfName[name];
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
      ids.push_back(id);
  };
  for (const LabelFormat& format : inventory.formats)
    note(std::string(format.name), std::string(format.id));
  for (const TaggedLine& line : inventory.tagged[Index(DriverFile::kPaperInfo)]) {
    if (line.fault == LineFault::kNone)
      note(std::string(line.name), std::string(line.id));
  }
  for (const std::vector<TaggedLine>& lines : inventory.tagged) {
    for (const TaggedLine& line : lines)
      used.emplace(line.id);
  }
  QueueIndex queueIndex;
  if (queue != nullptr) {
    for (const QueuePageSize& pageSize : queue->ppd.sizes)
      used.insert(pageSize.id);
    queueIndex = IndexQueue(queue->ppd);
  }

  ApplyPlan plan;
  std::set<std::string> declaredNames;
  for (const DeclaredFormat& format : declared) {
    const std::string& name = format.request.labelName;
    declaredNames.insert(name);
    auto known = idsOfName.find(name);
    ApplyChange change;
    change.name = name;
    change.format = &format;
    if (known == idsOfName.end()) {
      change.action = ApplyAction::kAdd;
    } else {
      const std::vector<std::string>& ids = known->second;
      std::optional<std::size_t> at = FindFormatById(inventory, ids.front());
      const bool filesInPlace = ids.size() == 1 && at &&
                                FilesAsDeclared(inventory, inventory.formats[*at], format);
      if (filesInPlace && (queue == nullptr || QueueAsDeclared(queueIndex, ids.front(), format))) {
        plan.unchanged.push_back(name);
        continue;
      }
      if (filesInPlace) {
        // The queue lost or changed the page size; the driver files decide.
        change.action = ApplyAction::kRestorePageSize;
        change.oldIds = ids;
        change.newId = ids.front();
        plan.changes.push_back(std::move(change));
        continue;
      }
      change.action = ApplyAction::kReplace;
      change.oldIds = ids;
    }
    change.newId = NewLabelId(format.request, used, clock);
    used.insert(change.newId);
    plan.changes.push_back(std::move(change));
  }
  if (prune) {
    // Formats by their label entries, and names that only a paper information line still
    // carries (a removal cut short), in file order.
    std::vector<std::string> names;
    for (const LabelFormat& format : inventory.formats)
      names.emplace_back(format.name);
    for (const TaggedLine& line : inventory.tagged[Index(DriverFile::kPaperInfo)]) {
      if (line.fault == LineFault::kNone)
        names.emplace_back(line.name);
    }
    std::set<std::string> pruned;
    for (const std::string& name : names) {
      if (declaredNames.count(name) || !pruned.insert(name).second)
        continue;
      ApplyChange change;
      change.action = ApplyAction::kRemove;
      change.name = name;
      change.oldIds = idsOfName[name];
      plan.changes.push_back(std::move(change));
    }
    // Media command files that belong to no declared format: those of pruned formats go with
    // them, and ones a removal left behind go as well.
    for (const MediaCommandFile& file : inventory.mediaFiles) {
      if (file.regular && !declaredNames.count(file.name) && !pruned.count(file.name))
        plan.strayMediaFiles.push_back(file.name + kMediaCommandFileSuffix);
    }
  }
  return plan;
}
