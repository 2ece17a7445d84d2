#include "companion.h"

#include <cstdio>
#include <cstring>

#include "cups_queue.h"
#include "label_page_size.h"
#include "printable_name.h"
#include "queue_name.h"

namespace {

int Fail(const std::string& queue, const std::string& reason) {
  std::string server, unused;
  CupsServerName(&server, &unused);
  std::fprintf(stderr, "%s: queue %s on server %s: %s\n", kCompanionName,
               PrintableName(queue).c_str(), PrintableName(server, kPrintablePathLength).c_str(),
               reason.c_str());
  return kCompanionFailed;
}

// The parentheses matter: + binds tighter than ?:, so without them the first id would be dropped.
// {"A", "B"} gives "A, B".
std::string Joined(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids)
    text += (text.empty() ? "" : ", ") + id;
  return text;
}

}  // namespace

int ChangeQueuePpd(const CompanionCall& call) {
  const std::string& queue = call.request.printerName;
  const std::string& name = call.request.labelName;
  std::string ppd;
  std::string error;
  if (!FetchQueuePpd(queue, &ppd, &error))
    return Fail(queue, error);
  bool add = call.action == CompanionAction::kAdd;
  EditResult edit =
      add ? AddLabelPageSize(ppd, LabelPageSizeOf(call.id, call.request, call.geometry))
          : RemoveLabelPageSize(ppd, name);
  if (edit.status == EditStatus::kRefused) {
    return Fail(queue, "label format \"" + PrintableName(name) + "\": " + edit.error);
  }
  // Every addition begins with such a removal: nothing to say.
  if (edit.status == EditStatus::kNotFound)
    return 0;
  if (!SendQueuePpd(queue, edit.ppd, nullptr, &error))
    return Fail(queue, error);
  if (call.show) {
    if (add) {
      std::string replaced =
          edit.removedIds.empty() ? "" : " (replacing " + Joined(edit.removedIds) + ")";
      std::printf("%s: added label format \"%s\" as page size %s to queue %s%s\n", kCompanionName,
                  PrintableName(name).c_str(), call.id.c_str(), queue.c_str(), replaced.c_str());
    } else {
      std::printf("%s: removed label format \"%s\" (page size %s) from queue %s\n", kCompanionName,
                  PrintableName(name).c_str(), Joined(edit.removedIds).c_str(), queue.c_str());
    }
  }
  return 0;
}

int CompanionMain(const std::vector<std::string>& args) {
  CompanionCall call;
  std::string error;
  if (!ParseCompanionArgs(args, call, &error)) {
    std::fprintf(stderr, "%s: %s\n%s\n", kCompanionName, error.c_str(), kCompanionUsage);
    return kCompanionUsageError;
  }
  // The command line is right; the name is not one CUPS takes, which the usage would not show.
  if (!CheckQueueName(call.request.printerName, &error)) {
    std::fprintf(stderr, "%s: %s\n", kCompanionName, error.c_str());
    return kCompanionUsageError;
  }
  return ChangeQueuePpd(call);
}
