#include "companion.h"

#include <cstdio>

#include "cups_queue.h"
#include "label_page_size.h"

namespace {

int Fail(const CompanionOptions& options, const std::string& reason) {
  std::fprintf(stderr, "%s: queue %s on server %s: %s\n", kCompanionName, options.queue.c_str(),
               CupsServerName().c_str(), reason.c_str());
  return kCompanionFailed;
}

std::string Joined(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : ", ") + id;
  return text;
}

}  // namespace

int RunCompanion(const CompanionOptions& options) {
  std::string ppd;
  std::string error;
  if (!FetchQueuePpd(options.queue, ppd, error)) return Fail(options, error);
  bool add = options.action == CompanionAction::kAdd;
  EditResult edit = add ? AddLabelPageSize(ppd, options.label) : RemoveLabelPageSize(ppd, options.label.name);
  const char* name = options.label.name.c_str();
  if (edit.status == EditStatus::kRefused) {
    return Fail(options, "label format \"" + options.label.name + "\": " + edit.error);
  }
  if (edit.status == EditStatus::kNotFound) {
    if (options.show) {
      std::printf("%s: queue %s has no label format \"%s\"; nothing changed\n", kCompanionName,
                  options.queue.c_str(), name);
    }
    return 0;
  }
  if (!SendQueuePpd(options.queue, edit.ppd, error)) return Fail(options, error);
  if (options.show) {
    if (add) {
      std::string replaced = edit.removedIds.empty() ? "" : " (replacing " + Joined(edit.removedIds) + ")";
      std::printf("%s: added label format \"%s\" as page size %s to queue %s%s\n", kCompanionName, name,
                  options.label.id.c_str(), options.queue.c_str(), replaced.c_str());
    } else {
      std::printf("%s: removed label format \"%s\" (page size %s) from queue %s\n", kCompanionName, name,
                  Joined(edit.removedIds).c_str(), options.queue.c_str());
    }
  }
  return 0;
}

int CompanionMain(const std::vector<std::string>& args) {
  CompanionOptions options;
  std::string error;
  if (!ParseCompanionArgs(args, options, error)) {
    std::fprintf(stderr, "%s: %s\n%s\n", kCompanionName, error.c_str(), kCompanionUsage);
    return kCompanionUsageError;
  }
  return RunCompanion(options);
}
