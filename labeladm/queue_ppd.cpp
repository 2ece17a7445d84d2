#include "queue_ppd.h"

#include "cups_queue.h"
#include "printable_name.h"

namespace {

// "queue <name> on server <server>: <reason>".
std::string OnServer(const std::string& queue, const std::string& reason) {
  std::string server, unknown;
  if (!CupsServerName(&server, &unknown))
    return "queue " + PrintableName(queue) + ": " + unknown;
  return "queue " + PrintableName(queue) + " on server " +
         PrintableName(server, kPrintablePathLength) + ": " + reason;
}

}  // namespace

bool FetchQueue(const std::string& queue, QueuePpd& ppd, std::string* err) {
  ppd = QueuePpd();
  ppd.queue = queue;
  std::string reason;
  if (!FetchQueuePpd(queue, &ppd.fetched, &reason)) {
    *err = OnServer(queue, reason);
    return false;
  }
  ppd.text = ppd.fetched;
  return true;
}

bool SendQueueIfChanged(QueuePpd& ppd, bool& sent, std::string* err) {
  sent = false;
  if (ppd.text == ppd.fetched)
    return true;
  std::string reason;
  if (!SendQueuePpd(ppd.queue, ppd.text, &ppd.fetched, &reason)) {
    *err = OnServer(ppd.queue, reason);
    return false;
  }
  ppd.fetched = ppd.text;
  sent = true;
  return true;
}

bool RestoreQueue(QueuePpd& ppd, const std::string& original, std::string* err) {
  std::string reason;
  if (!SendQueuePpd(ppd.queue, original, &ppd.fetched, &reason)) {
    *err = OnServer(ppd.queue, reason);
    return false;
  }
  ppd.fetched = ppd.text = original;
  return true;
}
