// `vnlabeladm apply FILE`: makes the model's label formats (and, with a queue, the queue's page
// sizes) what the format file declares, in one locked run that replaces each driver file at most
// once and sends the queue's PPD back at most once. Formats already in place are left alone; one
// whose driver files are in place but whose page size is not only gets its page size back. The
// exit status: 0 the model matches the file (or would, with --check), 1 a change failed, 2 a bad
// file, 3 a driver file or the queue could not be read.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "adm_run.h"
#include "apply_plan.h"
#include "change_set.h"
#include "driver_lines.h"
#include "driver_paths.h"
#include "format_files.h"
#include "label_page_size.h"
#include "model_settings.h"
#include "model_table.h"
#include "printable_name.h"
#include "rc_file.h"
#include "settings_apply.h"
#include "site_document.h"

namespace {

struct ApplyOptions {
  std::string file;  // "-" for standard input
  bool prune = false;
  bool check = false;  // work out and report the changes, make none
  bool json = false;
};

const char* ActionWord(ApplyAction action) {
  switch (action) {
    case ApplyAction::kAdd:
      return "added";
    case ApplyAction::kReplace:
      return "replaced";
    case ApplyAction::kRemove:
      return "removed";
    case ApplyAction::kRestorePageSize:
      return "restored the page size of";
  }
  return "";
}

// The rewrites that take every identifier of the change out of the driver files, as the label
// tool's removal makes them; a replacement moves a settings selection to the new identifier.
void TakeOut(const ModelInventory& inventory, const ApplyChange& change, ChangeSet& changes) {
  // The text stands for a whole settings line, so it carries its own newline: a new identifier X
  // gives "MediaSize=X" and a line end.
  const std::string selection = change.action == ApplyAction::kReplace
                                    ? "MediaSize=" + change.newId + "\n"
                                    : std::string(kMediaSizeResetLine);
  // A name can have several identifiers, for example after a removal cut short, and each one goes.
  // The same identifier serves for the label entry and for the paper lines.
  for (const std::string& id : change.oldIds)
    AddRemoval(inventory, id, id, changes, selection);
}

// The driver file, media command file and PPD changes of the plan. False with the reason in *err
// when the PPD refuses one of them.
bool BuildChanges(const ModelInventory& inventory, const ApplyPlan& plan, QueuePpd* queue,
                  ChangeSet& changes, std::string* err) {
  std::string entries;
  std::array<std::string, kDriverFileCount> appended;
  // Made on the PPD all at once below: one change at a time, a thousand formats would each
  // read and write the whole text.
  std::vector<LabelPageSizeChange> pageSizes;
  for (const ApplyChange& change : plan.changes) {
    if (queue != nullptr)
      pageSizes.push_back({change.name, change.oldIds, std::nullopt});
    if (change.action == ApplyAction::kRestorePageSize) {
      // Identifier, driver files and selection stay; the page size goes back as the companion
      // program writes it.
      pageSizes.back().add = ExpectedPageSize(*change.format, change.newId);
      continue;
    }
    TakeOut(inventory, change, changes);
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
    if (queue != nullptr)
      pageSizes.back().add = ExpectedPageSize(*change.format, change.newId);
  }
  if (queue != nullptr && !pageSizes.empty()) {
    std::size_t refused = 0;
    EditResult edited = ChangeLabelPageSizes(queue->text, pageSizes, &refused);
    if (edited.status == EditStatus::kRefused) {
      *err = "queue " + queue->queue + ": label format \"" + pageSizes[refused].name +
             "\": " + edited.error;
      return false;
    }
    queue->text = std::move(edited.ppd);
  }
  for (const std::string& file : plan.strayMediaFiles)
    changes.removals.push_back(CustomTapeDirPath(inventory.modelDir) + "/" + file);
  if (!entries.empty()) {
    // New entries come right after the section line, as the label tool puts them, in the
    // order the file declares them.
    InsertAfterSection(inventory.files[Index(DriverFile::kFunc)], entries,
                       changes.files[Index(DriverFile::kFunc)]);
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

// `settings` null when the document declares none; `formats` false when it declares no formats.
void Report(const ApplyPlan& plan, const SettingsPlan* settings, bool formats,
            const ApplyOptions& options) {
  std::array<std::vector<std::string>, 4> names;
  for (const ApplyChange& change : plan.changes)
    names[static_cast<std::size_t>(change.action)].push_back(change.name);
  const std::vector<std::string>& added = names[static_cast<std::size_t>(ApplyAction::kAdd)];
  const std::vector<std::string>& replaced = names[static_cast<std::size_t>(ApplyAction::kReplace)];
  const std::vector<std::string>& removed = names[static_cast<std::size_t>(ApplyAction::kRemove)];
  const std::vector<std::string>& restored =
      names[static_cast<std::size_t>(ApplyAction::kRestorePageSize)];
  if (options.json) {
    const bool changed = Changes(plan) || (settings != nullptr && !settings->changes.empty());
    nlohmann::json report = {{"changed", changed},
                             {"check", options.check},
                             {"added", added},
                             {"replaced", replaced},
                             {"removed", removed},
                             {"unchanged", plan.unchanged},
                             {"restored_page_sizes", restored},
                             {"stray_media_files", plan.strayMediaFiles}};
    if (settings != nullptr)
      report["settings"] = SettingChangesJson(*settings);
    // Names are bytes as the files hold them; ones that are not UTF-8 are shown, not refused.
    printf("%s\n", report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return;
  }
  for (const ApplyChange& change : plan.changes)
    printf("%s %s\n", ActionWord(change.action), PrintableName(change.name).c_str());
  for (const std::string& file : plan.strayMediaFiles)
    printf("removed media command file %s\n", PrintableName(file, kPrintablePathLength).c_str());
  std::string pageSizes;
  if (!restored.empty()) {
    pageSizes = ", " + std::to_string(restored.size()) + " page size" +
                (restored.size() == 1 ? "" : "s") + " restored";
  }
  std::string settingsCount;
  bool changed = Changes(plan);
  if (settings != nullptr) {
    fputs(SettingChangesText(*settings).c_str(), stdout);
    const std::size_t count = settings->changes.size();
    settingsCount = ", " + std::to_string(count) + " setting" + (count == 1 ? "" : "s") +
                    " changed";
    changed = changed || count != 0;
  }
  const char* checked = options.check && changed ? " (check: nothing changed)" : "";
  // A document of settings alone says nothing of formats.
  if (!formats) {
    printf("%s%s\n", settingsCount.c_str() + 2, checked);
    return;
  }
  // Beside formats, settings are named when they change.
  if (settings != nullptr && settings->changes.empty())
    settingsCount.clear();
  printf("%zu added, %zu replaced, %zu removed, %zu unchanged%s%s%s\n", added.size(),
         replaced.size(), removed.size(), plan.unchanged.size(), pageSizes.c_str(),
         settingsCount.c_str(), checked);
}

// A document for a model without label formats: its settings only, under the run's lock, the
// settings file written by the settings tool's own writer.
int ApplySettingsOnly(const AdmContext& context, const SiteDocument& document,
                      const ApplyOptions& options) {
  std::string error;
  std::string funcText;
  std::string rcText;
  if (!ReadModelTexts(context.modelDir, &funcText, &rcText, &error)) {
    AdmError(error);
    return kAdmUnreadable;
  }
  SettingsPlan settings;
  bool unreadable = false;
  if (!PlanSettings(context.modelDir, std::move(funcText), rcText, document.settings, &settings,
                    &unreadable, &error)) {
    AdmError((unreadable ? SettingsFilePath(context.modelDir) : DocumentName(options.file)) + ": " +
             error);
    return unreadable ? kAdmUnreadable : kAdmUsage;
  }
  if (!options.check && !settings.changes.empty() &&
      !SaveRcFile(SettingsFilePath(context.modelDir).c_str(), &error)) {
    AdmError(error);
    return kAdmFound;
  }
  Report(ApplyPlan{}, &settings, false, options);
  return kAdmOk;
}

}  // namespace

int RunApply(AdmRun& run) {
  const AdmContext& context = run.context;
  const ApplyOptions options{run.Operand(0), run.Flag("--prune"), run.Flag("--check"),
                             run.Flag("--json")};
  const SiteDocument& document = run.document;
  std::string error;
  if (!IsLabelModel(context.modelDir)) {
    if (document.hasFormats) {
      AdmError(DocumentName(options.file) + ": " + NoLabelFormats(context.modelDir));
      return kAdmUsage;
    }
    return ApplySettingsOnly(context, document, options);
  }
  const std::vector<DeclaredFormat>& declared = document.formats;
  const bool hasSettings = !document.settings.empty();
  const ModelInventory& inventory = run.inventory;
  QueuePpd& queue = run.queue;
  QueueView view;
  if (!context.queue.empty()) {
    view = QueueView{context.queue, ReadPpdPageSizes(queue.text)};
    if (!CheckNamesForQueue(declared, view.ppd.encoding, &error)) {
      AdmError(DocumentName(options.file) + ": " + error);
      return kAdmUsage;
    }
  }

  // A document without formats leaves them alone.
  const ApplyPlan plan = document.hasFormats
                             ? PlanApply(inventory, declared, options.prune,
                                         context.queue.empty() ? nullptr : &view, LabelClockNow)
                             : ApplyPlan{};
  for (const ApplyChange& change : plan.changes) {
    const bool adds = change.action == ApplyAction::kAdd || change.action == ApplyAction::kReplace;
    if (adds && change.newId.empty()) {
      AdmError("no free identifier for \"" + PrintableName(change.name) + "\"");
      return kAdmFound;
    }
    if (adds && inventory.customSections == 0) {
      AdmError(inventory.files[Index(DriverFile::kFunc)].path +
               ": no [CustomTape] section, so no label format can be added");
      return kAdmFound;
    }
  }
  ChangeSet changes;
  QueuePpd* edited = context.queue.empty() ? nullptr : &queue;
  if (!BuildChanges(inventory, plan, edited, changes, &error)) {
    AdmError(error);
    return kAdmFound;
  }
  // The settings as the formats' changes leave the files, so that MediaSize may name a format
  // by the identifier the run gives it.
  SettingsPlan settings;
  if (hasSettings) {
    const DriverFile func = DriverFile::kFunc;
    const DriverFile rc = DriverFile::kSettings;
    bool unreadable = false;
    if (!PlanSettings(context.modelDir,
                      ChangedContent(inventory.files[Index(func)], changes.files[Index(func)]),
                      ChangedContent(inventory.files[Index(rc)], changes.files[Index(rc)]),
                      document.settings, &settings, &unreadable, &error)) {
      AdmError((unreadable ? inventory.files[Index(rc)].path : DocumentName(options.file)) + ": " +
               error);
      return unreadable ? kAdmUnreadable : kAdmUsage;
    }
    if (!settings.changes.empty())
      changes.files[Index(rc)].content = settings.rcText;
  }
  const bool changed = Changes(plan) || !settings.changes.empty();
  if (!options.check && changed && !ApplyChangeSet(inventory, changes, edited, &error)) {
    AdmError(error);
    return kAdmFound;
  }
  // A document without formats reports its settings, even when it declares none.
  Report(plan, hasSettings || !document.hasFormats ? &settings : nullptr, document.hasFormats,
         options);
  return kAdmOk;
}
