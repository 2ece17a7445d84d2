// A model's files as check, repair --dry-run and apply's planning see them, with and without the
// queue's PPD; nothing is read from or written to the disk. The input's parts (SplitParts) are
// the function-definition file, the settings file, the imaging-area table, the paper-dimension
// table, the paper information file, a format file, the queue's PPD (none when the input stops
// before it) and then the entries of the customtape directory: each its name, a newline and its
// bytes (a name alone is listed and gone before it was read); "inf/<name>" is an entry of inf/.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "apply_plan.h"
#include "change_set.h"
#include "diagnosis.h"
#include "driver_paths.h"
#include "format_file.h"
#include "fuzz_input.h"
#include "label_id.h"
#include "line_parse.h"
#include "model_inventory.h"
#include "ppd_page_sizes.h"
#include "queue_ppd.h"

namespace {

constexpr const char* kModel = "lm7100d";

std::vector<MediaCommandFile>::iterator FindEntry(ModelFiles& files, std::string_view name) {
  return std::find_if(files.customtape.begin(), files.customtape.end(),
                      [&](const MediaCommandFile& entry) { return entry.name == name; });
}

void AddEntry(std::string_view part, ModelFiles& files) {
  SplitInput entry =
      SplitAtNewline(reinterpret_cast<const uint8_t*>(part.data()), part.size(), 255);
  std::string name = entry.head;
  const bool inf = name.rfind("inf/", 0) == 0;
  if (inf)
    name.erase(0, 4);
  // What a directory can hold.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    return;
  if (inf) {
    if (std::find(files.infNames.begin(), files.infNames.end(), name) == files.infNames.end())
      files.infNames.push_back(name);
    return;
  }
  if (FindEntry(files, name) != files.customtape.end())
    return;
  MediaCommandFile& media = files.customtape.emplace_back();
  media.name = Kept(files, name);
  if (entry.rest.data() != nullptr)
    media.file = KeptMediaFile(files, std::string(entry.rest));
}

void CheckInventory(const ModelFiles& files, const ModelInventory& inventory) {
  for (DriverFile file : kDriverFiles) {
    const DriverText& text = inventory.files[Index(file)];
    std::string joined;
    for (std::size_t i = 0; i < LineCount(text); ++i) {
      const std::string_view line = LineAt(text, i);
      Require(!line.empty() && line.find('\n') >= line.size() - 1, "one line each");
      joined += line;
    }
    Require(joined == files.texts[Index(file)], "the lines hold every byte of the file");
    for (const TaggedLine& tagged : TaggedLines(inventory, file)) {
      Require(tagged.line < LineCount(text), "a tagged line is a line of the file");
      Require(tagged.fault != LineFault::kNone || IsLabelId(tagged.id),
              "a well-formed line's identifier");
      // What the inventory keeps of a line gives back the line's own reading.
      const std::optional<TaggedLine> read =
          ParseDriverLine(tagged.form, tagged.line, LineText(LineAt(text, tagged.line)));
      Require(read && read->fault == tagged.fault && read->id == tagged.id &&
                  read->id.data() == tagged.id.data() && read->name == tagged.name &&
                  read->numberText == tagged.numberText,
              "a tagged line as the inventory gives it is the line as read");
    }
  }
  for (const LabelFormat& format : inventory.formats) {
    Require(IsLabelId(format.id), "a format's identifier");
    Require(static_cast<int>(format.name.size()) == LabelIdNameLength(format.id),
            "a format's name is as long as its identifier says");
    Require(format.name.find('\n') == std::string::npos, "a name within its line");
  }
}

// The files as repair would leave them.
ModelFiles Repaired(const ModelFiles& files, const ModelInventory& inventory,
                    const ChangeSet& changes) {
  ModelFiles repaired = files;
  for (DriverFile file : kDriverFiles) {
    repaired.texts[Index(file)] =
        ChangedContent(inventory.files[Index(file)], changes.files[Index(file)]);
  }
  const std::string inf = InfDirPath(kModel) + "/";
  for (const std::string& path : changes.removals) {
    std::string_view name(path);
    Require(name.rfind(inf, 0) == 0, "repair removes files of the model only");
    name.remove_prefix(inf.size());
    const bool media = name.rfind("customtape/", 0) == 0;
    if (media)
      name.remove_prefix(11);
    if (media) {
      if (auto found = FindEntry(repaired, name); found != repaired.customtape.end())
        repaired.customtape.erase(found);
    } else {
      std::vector<std::string>& names = repaired.infNames;
      names.erase(std::remove(names.begin(), names.end(), name), names.end());
    }
  }
  for (const auto& [name, bytes] : changes.mediaWrites) {
    const std::string file = name + ".bin";
    auto found = FindEntry(repaired, file);
    MediaCommandFile& entry =
        found != repaired.customtape.end() ? *found : repaired.customtape.emplace_back();
    entry.name = Kept(repaired, file);
    entry.file = KeptMediaFile(repaired, bytes);
  }
  return repaired;
}

// Check and repair agree: repair has something to do, or says what it cannot put back, exactly
// where check finds a problem; and after it, a second repair has nothing left to do.
void CheckDiagnosis(const ModelFiles& files, const ModelInventory& inventory,
                    const std::optional<std::string>& ppd) {
  std::optional<QueuePpd> queue;
  if (ppd)
    queue = QueuePpd{"lp", *ppd, *ppd};
  // Diagnose gets the queue by pointer, and queue->text is read afterwards as the PPD with the
  // repair's edits in it; *ppd keeps the text from before for comparison.
  const Diagnosis diagnosis = Diagnose(inventory, queue ? &*queue : nullptr);
  for (const Problem& problem : diagnosis.problems)
    Require(DescribeProblem(problem).find(problem.message) != std::string::npos, "a description");
  Require(diagnosis.problems.empty() == (diagnosis.fixes.empty() && diagnosis.notRestored.empty()),
          "repair has something to do or to say exactly when check finds a problem");
  // Problems may still exist here, namely those in notRestored. Even so the files, the removals,
  // the media writes and the PPD must all be left alone.
  if (diagnosis.fixes.empty()) {
    Require(ChangedFiles(inventory, diagnosis.changes).empty() &&
                diagnosis.changes.removals.empty() && diagnosis.changes.mediaWrites.empty() &&
                (!queue || queue->text == *ppd),
            "nothing changes where repair has nothing to do");
  }

  // The repair is carried out in memory and the result parsed from scratch, so the second
  // diagnosis judges the files as a later run would read them.
  const ModelFiles repaired = Repaired(files, inventory, diagnosis.changes);
  ModelInventory after;
  ParseModelInventory(kModel, repaired, after);
  std::optional<QueuePpd> queueAfter;
  if (queue)
    queueAfter = QueuePpd{"lp", queue->text, queue->text};
  const Diagnosis again = Diagnose(after, queueAfter ? &*queueAfter : nullptr);
  // Printed ahead of the Require, whose fixed message cannot say which fixes came back. Problems
  // are not required to be gone, because what the first repair could not restore is still missing.
  for (const std::string& fix : again.fixes)
    fprintf(stderr, "after repair: %s\n", fix.c_str());
  Require(again.fixes.empty(), "a second repair has nothing to do");
}

void CheckPlan(const ModelInventory& inventory, const std::vector<DeclaredFormat>& declared,
               bool prune, const QueueView* queue) {
  LabelTime now{};
  const LabelClock clock = [&now] {
    ++now.microseconds;
    return now;
  };
  const ApplyPlan plan = PlanApply(inventory, declared, prune, queue, clock);
  std::set<std::string> used;
  for (DriverFile file : kDriverFiles) {
    for (const TaggedLine& line : TaggedLines(inventory, file))
      used.emplace(line.id);
  }
  if (queue != nullptr) {
    for (const QueuePageSize& size : queue->ppd.sizes)
      used.insert(size.id);
  }
  std::multiset<std::string> planned(plan.unchanged.begin(), plan.unchanged.end());
  for (const ApplyChange& change : plan.changes) {
    if (change.action == ApplyAction::kRemove) {
      Require(prune, "removals only when pruning");
      Require(
          std::none_of(declared.begin(), declared.end(),
                       [&](const DeclaredFormat& f) { return f.request.labelName == change.name; }),
          "a declared format is never removed");
      continue;
    }
    planned.insert(change.name);
    Require(change.format != nullptr && change.format->request.labelName == change.name,
            "a change's format");
    if (change.action == ApplyAction::kRestorePageSize) {
      Require(queue != nullptr && change.oldIds == std::vector<std::string>{change.newId} &&
                  FindFormatById(inventory, change.newId),
              "a page size goes back under the identifier its format keeps");
      continue;
    }
    Require(IsLabelId(change.newId) && used.insert(change.newId).second,
            "a new identifier that nothing uses");
    Require((change.action == ApplyAction::kReplace) == !change.oldIds.empty(),
            "a replacement names what it replaces");
  }
  Require(prune || plan.strayMediaFiles.empty(), "media command files go only when pruning");
  std::multiset<std::string> names;
  for (const DeclaredFormat& format : declared)
    names.insert(format.request.labelName);
  Require(planned == names, "every declared format is kept, added or replaced, once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = SplitParts(data, size);
  ModelFiles files;
  for (std::size_t k = 0; k < kDriverFileCount && k < parts.size(); ++k)
    files.texts[k] = std::string(parts[k]);
  const std::string_view formatText = parts.size() > 5 ? parts[5] : std::string_view();
  std::optional<std::string> ppd;
  if (parts.size() > 6)
    ppd = std::string(parts[6]);
  for (std::size_t k = 7; k < parts.size(); ++k)
    AddEntry(parts[k], files);

  ModelInventory inventory;
  ParseModelInventory(kModel, files, inventory);
  CheckInventory(files, inventory);
  // With the queue where the input has a PPD, else without: the walk of the formats is the same
  // either way, and an input's one diagnosis leaves time for more inputs.
  CheckDiagnosis(files, inventory, ppd);

  std::vector<DeclaredFormat> declared;
  std::string err;
  if (!ParseFormatFile(formatText, &declared, &err))
    declared.clear();
  std::optional<QueueView> queue;
  if (ppd) {
    queue = QueueView{"lp", ReadPpdPageSizes(*ppd)};
    CheckNamesForQueue(declared, queue->ppd.encoding, &err);
  }
  // Each way once: without pruning on the driver files alone, with it on the queue as well.
  CheckPlan(inventory, declared, false, nullptr);
  CheckPlan(inventory, declared, true, queue ? &*queue : nullptr);
  return 0;
}
