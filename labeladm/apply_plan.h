// What `vnlabeladm apply` has to do to make a model's label formats what a format file declares:
// which declared formats are already in place exactly as their geometry gives them (left alone,
// identifier and files kept), which are new, which changed geometry and are replaced under a new
// identifier, and, when pruning, which formats the file does not declare. Worked out from the
// model's inventory (and the queue's PPD) alone, before anything changes. A declared format whose
// driver files are already as declared is never replaced for what the queue lacks: only its page
// size goes back.
#pragma once

#include <string>
#include <vector>

#include "label_request.h"
#include "model_inventory.h"
#include "new_label_id.h"
#include "ppd_page_sizes.h"

enum class ApplyAction { kAdd, kReplace, kRemove, kRestorePageSize };

struct ApplyChange {
  ApplyAction action = ApplyAction::kAdd;
  std::string name;
  // Replace and remove: every identifier the name has in the driver files (and on the queue),
  // all of which go.
  std::vector<std::string> oldIds;
  // Add and replace: the new identifier; restore page size: the format's, which it keeps.
  std::string newId;
  const DeclaredFormat* format = nullptr;  // add, replace and restore page size
};

struct ApplyPlan {
  std::vector<ApplyChange> changes;  // declared order, then removals in file order
  std::vector<std::string> unchanged;
  // With pruning: media command files ("<name>.bin") of names no format has, which go too.
  std::vector<std::string> strayMediaFiles;
};

// The queue's side, when the run includes it: the label page sizes and character set of the
// PPD as fetched, read once (ReadPpdPageSizes).
struct QueueView {
  std::string queue;
  PpdPageSizes ppd;
};

// Works out the plan. `queue` is null when the CUPS side is left out. New identifiers come from
// `clock` and clash with no identifier of the driver files, the queue or the plan.
ApplyPlan PlanApply(const ModelInventory& inventory, const std::vector<DeclaredFormat>& declared,
                    bool prune, const QueueView* queue, const LabelClock& clock);

// Whether every declared name can be a page size of a PPD of the character set `encoding`; false
// with the entry's place (EntryPlace), its name and the reason in `err`.
bool CheckNamesForQueue(const std::vector<DeclaredFormat>& declared, const std::string& encoding,
                        std::string* err);
