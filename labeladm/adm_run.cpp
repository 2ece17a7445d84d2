// The one place where a command's read of the model, its lock and its queue fetch are made, in
// the order every command shares: the format file, then the model, then the queue.
#include "adm_run.h"

#include <cstdio>

#include "adm_command.h"
#include "change_set.h"
#include "model_table.h"
#include "site_document.h"

namespace {

// The row's needs less those its options given on the command line take away. A model without
// label formats has neither the inventory's files nor a queue of page sizes; a locked run of it
// takes the lock alone.
unsigned NeedsOf(const AdmCommand& entry, const AdmCommandLine& line) {
  unsigned needs = entry.needs;
  if (!IsLabelModel(line.modelDir))
    needs &= ~(kNeedsInventory | kNeedsQueue);
  for (const AdmOption& option : entry.options) {
    if (HasFlag(line, option.name))
      needs &= ~option.drops;
  }
  return needs;
}

// The exit status of a failed preparation, reported; kAdmOk when all is there.
int Prepare(unsigned needs, AdmRun& run) {
  std::string error;
  if ((needs & kNeedsDocument) != 0 && !ReadSiteDocument(run.Operand(0), &run.document, &error)) {
    AdmError(error);
    return kAdmUsage;
  }
  if ((needs & (kNeedsInventory | kNeedsLock)) == kNeedsLock &&
      !run.lock.Acquire(run.context.modelDir, kLabelAdmLock, &error)) {
    AdmError(error);
    return kAdmUnreadable;
  }
  if ((needs & kNeedsInventory) != 0) {
    const bool read = (needs & kNeedsLock) != 0
                          ? LockAndReadModel(run.context.modelDir, run.lock, run.inventory, &error)
                          : ReadModelInventory(run.context.modelDir, run.inventory, &error);
    if (!read) {
      AdmError(error);
      return kAdmUnreadable;
    }
  }
  if (run.Queue() != nullptr && !FetchQueue(run.context.queue, run.queue, &error)) {
    AdmError(error);
    return kAdmUnreadable;
  }
  return kAdmOk;
}

}  // namespace

int RunAdmCommand(const AdmCommand& entry, const AdmCommandLine& line) {
  const unsigned needs = NeedsOf(entry, line);
  AdmRun run(line, {line.modelDir, (needs & kNeedsQueue) != 0 ? line.queue : std::string()});
  if (const int status = Prepare(needs, run); status != kAdmOk)
    return status;
  return entry.run(run);
}
