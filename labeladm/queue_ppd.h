// A queue's PPD as one run of vnlabeladm sees it: fetched from the server once, edited in
// memory by every change the run makes, and sent back once at the end, only when it changed.
// The label formats in it are the page sizes whose option keyword is a custom label identifier
// (ppd_page_sizes.h).
#pragma once

#include <string>

struct QueuePpd {
  std::string queue;
  std::string fetched;  // as the server gave it
  std::string text;     // with the run's edits
};

// False with a reason in *err (naming the queue and the server) when the PPD cannot be had.
bool FetchQueue(const std::string& queue, QueuePpd& ppd, std::string* err);

// Sends the edited PPD when it differs from the fetched one; `sent` says whether it did.
// False with a reason in *err when the server did not take it, or when the server's PPD is
// no longer the fetched one (someone changed the queue meanwhile): then nothing is sent.
bool SendQueueIfChanged(QueuePpd& ppd, bool& sent, std::string* err);

// Sends `original` (what the run fetched) back after the run sent its edits and then failed,
// while the server's PPD is still the one sent. False with a reason in *err when not.
bool RestoreQueue(QueuePpd& ppd, const std::string& original, std::string* err);
