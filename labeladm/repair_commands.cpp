// `vnlabeladm check`, `repair` and `remove`: what the diagnosis (diagnosis.h) finds, the changes
// it makes, and the removal of one format.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "adm_run.h"
#include "change_set.h"
#include "diagnosis.h"
#include "driver_paths.h"
#include "label_lookup.h"
#include "label_page_size.h"
#include "printable_name.h"

int RunCheck(AdmRun& run) {
  const AdmContext& context = run.context;
  const ModelInventory& inventory = run.inventory;
  const bool json = run.Flag("--json");
  Diagnosis diagnosis = Diagnose(inventory, run.Queue());
  const std::size_t count = diagnosis.problems.size();
  if (json) {
    nlohmann::json problems = nlohmann::json::array();
    for (const Problem& p : diagnosis.problems) {
      nlohmann::json item = {
          {"kind", ProblemKindName(p.kind)}, {"place", p.place}, {"message", p.message}};
      item["line"] = p.line > 0 ? nlohmann::json(p.line) : nlohmann::json(nullptr);
      item["id"] = p.id.empty() ? nlohmann::json(nullptr) : nlohmann::json(p.id);
      item["name"] = p.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(p.name);
      // What repair does to the format the problem is of, where that is its fate.
      if (!p.repair.empty())
        item["repair"] = p.repair;
      if (!p.selectionAfter.empty())
        item["selection_after"] = p.selectionAfter;
      problems.push_back(item);
    }
    nlohmann::json out = {{"model", context.modelDir},
                          {"consistent", count == 0},
                          {"formats", inventory.formats.size()},
                          {"problems", problems}};
    if (!context.queue.empty())
      out["queue"] = context.queue;
    if (!context.queue.empty() || !diagnosis.warnings.empty())
      out["warnings"] = diagnosis.warnings;
    // A name that is no UTF-8 shows its bytes as U+FFFD, as apply --json shows it.
    printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  } else {
    for (const Problem& p : diagnosis.problems)
      printf("%s\n", DescribeProblem(p).c_str());
    for (const std::string& warning : diagnosis.warnings)
      printf("%s\n", warning.c_str());
    std::string scope = "model " + context.modelDir +
                        (context.queue.empty() ? "" : " and queue " + context.queue);
    if (count == 0)
      printf("%s: consistent, %zu label format%s\n", scope.c_str(), inventory.formats.size(),
             inventory.formats.size() == 1 ? "" : "s");
    else if (diagnosis.fixes.empty())
      // Entries of customtape/ that are no regular files, page sizes that cannot be put back:
      // repair leaves them to a hand.
      printf("%s: %zu problem%s, which \"repair\" leaves alone\n", scope.c_str(), count,
             count == 1 ? "" : "s");
    else
      printf("%s: %zu problem%s; \"repair\" fixes them\n", scope.c_str(), count,
             count == 1 ? "" : "s");
  }
  return count == 0 ? kAdmOk : kAdmFound;
}

int RunRepair(AdmRun& run) {
  const AdmContext& context = run.context;
  const ModelInventory& inventory = run.inventory;
  const bool dryRun = run.Flag("--dry-run");
  QueuePpd* ppd = run.Queue();
  Diagnosis diagnosis = Diagnose(inventory, ppd);
  for (const std::string& fix : diagnosis.fixes)
    printf("%s\n", fix.c_str());
  // Page sizes that cannot be put back leave their formats alone; the run ends with 1.
  auto reportNotRestored = [&] {
    for (const std::string& message : diagnosis.notRestored)
      AdmError(message);
    return diagnosis.notRestored.empty() ? kAdmOk : kAdmFound;
  };
  if (diagnosis.fixes.empty()) {
    if (diagnosis.notRestored.empty())
      printf("model %s: nothing to repair\n", context.modelDir.c_str());
    return reportNotRestored();
  }
  if (dryRun) {
    printf("dry run: nothing changed\n");
    return reportNotRestored();
  }
  std::string error;
  if (!ApplyChangeSet(inventory, diagnosis.changes, ppd, &error)) {
    AdmError(error + "; the repair stopped there, run it again");
    return kAdmFound;
  }
  printf("model %s: %zu fix%s made\n", context.modelDir.c_str(), diagnosis.fixes.size(),
         diagnosis.fixes.size() == 1 ? "" : "es");
  return reportNotRestored();
}

int RunRemove(AdmRun& run) {
  // With --local the runner leaves the queue out.
  const AdmContext& context = run.context;
  const AdmContext& scope = run.context;
  const ModelInventory& inventory = run.inventory;
  QueuePpd& queue = run.queue;
  const std::string& name = run.Operand(0);

  // As the label tool finds it: the first label entry of the name, else the first paper
  // information line of the name, which an interrupted removal may have left alone.
  std::string funcId;
  std::string paperId;
  if (std::optional<std::size_t> at = FindFormatByName(inventory, name))
    funcId = inventory.formats[*at].id;
  for (const TaggedLine& line : TaggedLines(inventory, DriverFile::kPaperInfo)) {
    if (line.fault == LineFault::kNone && line.name == name) {
      paperId = line.id;
      break;
    }
  }
  FormatIds ids = PairFormatIds(funcId, paperId);
  funcId = ids.funcId;
  paperId = ids.paperId;

  bool onQueue = false;
  if (!scope.queue.empty()) {
    EditResult edit = RemoveLabelPageSize(queue.text, name);
    if (edit.status == EditStatus::kRefused) {
      AdmError("queue " + scope.queue + ": " + edit.error + "; nothing changed");
      return kAdmFound;
    }
    onQueue = edit.status == EditStatus::kChanged;
    queue.text = edit.ppd;
  }
  // A removal cut short after the driver files leaves only the media command file.
  const bool mediaLeft = MediaFileOf(inventory, name).state != MediaFileState::kMissing;
  if (funcId.empty() && !onQueue && !mediaLeft) {
    AdmError("model " + context.modelDir + " has no label format named \"" + PrintableName(name) +
             "\"" + (scope.queue.empty() ? "" : ", nor has queue " + scope.queue) +
             "; nothing changed");
    return kAdmFound;
  }

  ChangeSet changes;
  if (!funcId.empty()) {
    AddRemoval(inventory, funcId, paperId, changes);
    // The media command file goes, unless a later entry of the same name stays to use it.
    bool nameStays = false;
    for (const LabelFormat& format : inventory.formats)
      nameStays = nameStays || (format.name == name && format.id != funcId);
    if (!nameStays && mediaLeft)
      changes.removals.push_back(MediaCommandFilePath(context.modelDir, name));
  } else if (mediaLeft) {
    changes.removals.push_back(MediaCommandFilePath(context.modelDir, name));
  }
  std::string error;
  if (!ApplyChangeSet(inventory, changes, scope.queue.empty() ? nullptr : &queue, &error)) {
    AdmError(error);
    return kAdmFound;
  }
  if (onQueue)
    printf("removed label format \"%s\" from queue %s\n", PrintableName(name).c_str(),
           scope.queue.c_str());
  else if (!scope.queue.empty())
    printf("queue %s has no label format \"%s\"\n", scope.queue.c_str(),
           PrintableName(name).c_str());
  if (funcId.empty()) {
    if (mediaLeft) {
      printf("removed the media command file left of \"%s\"\n", PrintableName(name).c_str());
      return kAdmOk;
    }
    AdmError("model " + context.modelDir + " has no label format named \"" + PrintableName(name) +
             "\"");
    return kAdmFound;
  }
  printf("removed label format \"%s\" (%s) from model %s\n", PrintableName(name).c_str(),
         funcId.c_str(), context.modelDir.c_str());
  return kAdmOk;
}
