#include "apply_command.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "adm_options.h"
#include "apply_plan.h"
#include "change_set.h"
#include "driver_paths.h"
#include "format_files.h"
#include "label_page_size.h"
#include "remove_label.h"

namespace {

const char* ActionWord(ApplyAction action) {
  switch (action) {
    case ApplyAction::kAdd:
      return "added";
    case ApplyAction::kReplace:
      return "replaced";
    case ApplyAction::kRemove:
      return "removed";
  }
  return "";
}

DriverFile FileAt(const ModelInventory& inventory, const std::string& path) {
  for (DriverFile file : kDriverFiles) {
    if (inventory.files[Index(file)].path == path)
      return file;
  }
  return DriverFile::kFunc;
}

// The rewrites that take every identifier of the change out of the driver files, as the label
// tool's removal makes them; a replacement moves a settings selection to the new identifier.
void TakeOut(const ModelInventory& inventory, const ApplyChange& change, ChangeSet& changes) {
  for (const std::string& id : change.oldIds) {
    for (auto& [path, rule] : RemovalRewrites(inventory.modelDir, id, id)) {
      DriverFile file = FileAt(inventory, path);
      if (file == DriverFile::kSettings && change.action == ApplyAction::kReplace)
        rule = ReplaceLinesWith(id, "MediaSize=" + change.newId + "\n");
      changes.files[Index(file)].rules.push_back(rule);
    }
  }
}

// A line appended to a file whose last line has no line end would continue that line.
std::string AfterLastLine(const DriverText& text) {
  return !text.lines.empty() && text.lines.back().back() != '\n' ? "\n" : "";
}

// The driver file, media command file and PPD changes of the plan. False with `error` when the
// PPD refuses one of them.
bool BuildChanges(const ModelInventory& inventory, const ApplyPlan& plan, QueuePpd* queue,
                  ChangeSet& changes, std::string& error) {
  std::string entries;
  std::array<std::string, kDriverFileCount> appended;
  for (const ApplyChange& change : plan.changes) {
    TakeOut(inventory, change, changes);
    if (queue != nullptr && change.action != ApplyAction::kAdd) {
      EditResult byName = RemoveLabelPageSize(queue->text, change.name);
      EditResult byId = RemoveLabelPageSizesById(
          byName.status == EditStatus::kChanged ? byName.ppd : queue->text, change.oldIds);
      if (byName.status == EditStatus::kRefused || byId.status == EditStatus::kRefused) {
        error = "queue " + queue->queue + ": label format \"" + change.name +
                "\": " + byName.error + byId.error;
        return false;
      }
      queue->text = byId.ppd;
    }
    if (change.action == ApplyAction::kRemove) {
      changes.removals.push_back(MediaCommandFilePath(inventory.modelDir, change.name));
      continue;
    }
    const FormatFiles files = ExpectedFiles(*change.format, change.newId);
    changes.mediaWrites.emplace_back(change.name, files.mediaCommand);
    entries += files.labelEntryLine;
    appended[Index(DriverFile::kPaperInfo)] += files.paperInfoLine;
    appended[Index(DriverFile::kImagingArea)] += files.imagingAreaLine;
    appended[Index(DriverFile::kPaperDimension)] += files.paperDimensionLine;
    if (queue != nullptr) {
      LabelPageSize size;
      EditResult added;
      if (ExpectedPageSize(*change.format, change.newId, queue->queue, &size))
        added = AddLabelPageSize(queue->text, size);
      else
        added.error = "\"" + queue->queue + "\" is no queue name";
      if (added.status != EditStatus::kChanged) {
        error = "queue " + queue->queue + ": label format \"" + change.name + "\": " + added.error;
        return false;
      }
      queue->text = added.ppd;
    }
  }
  for (const std::string& file : plan.strayMediaFiles)
    changes.removals.push_back(InfDirPath(inventory.modelDir) + "/customtape/" + file);
  if (!entries.empty()) {
    // New entries come right after the section line, as the label tool puts them, in the
    // order the file declares them.
    changes.files[Index(DriverFile::kFunc)].rules.push_back(
        InsertAfterLinesWith("[CustomTape]", entries));
  }
  for (DriverFile file : kDriverFiles) {
    if (!appended[Index(file)].empty())
      changes.files[Index(file)].appended = AfterLastLine(inventory.files[Index(file)]) +
                                            appended[Index(file)];
  }
  return true;
}

bool Changes(const ApplyPlan& plan) {
  return !plan.changes.empty() || !plan.strayMediaFiles.empty();
}

void Report(const ApplyPlan& plan, const ApplyOptions& options) {
  std::array<std::vector<std::string>, 3> names;
  for (const ApplyChange& change : plan.changes)
    names[static_cast<std::size_t>(change.action)].push_back(change.name);
  const std::vector<std::string>& added = names[static_cast<std::size_t>(ApplyAction::kAdd)];
  const std::vector<std::string>& replaced = names[static_cast<std::size_t>(ApplyAction::kReplace)];
  const std::vector<std::string>& removed = names[static_cast<std::size_t>(ApplyAction::kRemove)];
  if (options.json) {
    nlohmann::json report = {{"changed", Changes(plan)},
                             {"check", options.check},
                             {"added", added},
                             {"replaced", replaced},
                             {"removed", removed},
                             {"unchanged", plan.unchanged},
                             {"stray_media_files", plan.strayMediaFiles}};
    // Names are bytes as the files hold them; ones that are not UTF-8 are shown, not refused.
    printf("%s\n", report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return;
  }
  for (const ApplyChange& change : plan.changes)
    printf("%s %s\n", ActionWord(change.action), change.name.c_str());
  for (const std::string& file : plan.strayMediaFiles)
    printf("removed media command file %s\n", file.c_str());
  printf("%zu added, %zu replaced, %zu removed, %zu unchanged%s\n", added.size(), replaced.size(),
         removed.size(), plan.unchanged.size(),
         options.check && Changes(plan) ? " (check: nothing changed)" : "");
}

}  // namespace

int RunApply(const AdmContext& context, const ApplyOptions& options) {
  std::vector<DeclaredFormat> declared;
  std::string error;
  if (!ReadFormatFile(options.file, &declared, &error)) {
    AdmError(error);
    return kAdmUsage;
  }

  ModelLock lock;
  ModelInventory inventory;
  if (!LockAndReadModel(context.modelDir, lock, inventory, error)) {
    AdmError(error);
    return kAdmUnreadable;
  }
  QueuePpd queue;
  QueueView view;
  if (!context.queue.empty()) {
    if (!FetchQueue(context.queue, queue, error)) {
      AdmError(error);
      return kAdmUnreadable;
    }
    if (!CheckNamesForQueue(declared, queue.text, &error)) {
      AdmError(options.file + ": " + error);
      return kAdmUsage;
    }
    view = QueueView{context.queue, queue.text};
  }

  const ApplyPlan plan = PlanApply(inventory, declared, options.prune,
                                   context.queue.empty() ? nullptr : &view, LabelClockNow);
  for (const ApplyChange& change : plan.changes) {
    if (change.action != ApplyAction::kRemove && change.newId.empty()) {
      AdmError("no free identifier for \"" + change.name + "\"");
      return kAdmFound;
    }
    if (change.action != ApplyAction::kRemove && !inventory.hasCustomSection) {
      AdmError(inventory.files[Index(DriverFile::kFunc)].path +
               ": no [CustomTape] section, so no label format can be added");
      return kAdmFound;
    }
  }
  ChangeSet changes;
  QueuePpd* edited = context.queue.empty() ? nullptr : &queue;
  if (!BuildChanges(inventory, plan, edited, changes, error)) {
    AdmError(error);
    return kAdmFound;
  }
  if (!options.check && Changes(plan) && !ApplyChangeSet(inventory, changes, edited, error)) {
    AdmError(error);
    return kAdmFound;
  }
  Report(plan, options);
  return kAdmOk;
}
