/*
 * Keeps two copies of a queue's PPD, one to edit and one untouched. Comparing them decides whether
 * anything is sent, and the untouched one goes along with the edited text.
 */
#include "queue_ppd.h"

#include "cups_client.h"

bool FetchQueue(const std::string& queue, QueuePpd& ppd, std::string& error) {
  ppd = QueuePpd();
  ppd.queue = queue;
  std::string server, reason;
  if (!CupsServerName(server, reason)) {
    error = "queue " + queue + ": " + reason;
    return false;
  }
  if (!FetchQueuePpd(queue, ppd.fetched, reason)) {
    error = "queue " + queue + " on server " + server + ": " + reason;
    return false;
  }
  ppd.text = ppd.fetched;
  return true;
}

bool SendQueueIfChanged(QueuePpd& ppd, bool& sent, std::string& error) {
  sent = false;
  if (ppd.text == ppd.fetched)
    return true;
  std::string server, reason;
  if (!CupsServerName(server, reason)) {
    error = "queue " + ppd.queue + ": " + reason;
    return false;
  }
  if (!SendQueuePpd(ppd.queue, ppd.text, ppd.fetched, reason)) {
    error = "queue " + ppd.queue + " on server " + server + ": " + reason;
    return false;
  }
  // The sent text becomes the new baseline, so calling again without further edits sends nothing.
  ppd.fetched = ppd.text;
  sent = true;
  return true;
}
