// A queue's PPD as one run of vnlabeladm sees it: fetched from the server once, edited in
// memory by every change the run makes, and sent back once at the end, only when it changed.
// The label formats in it are the page sizes whose option keyword is a custom label identifier.
#pragma once

#include <array>
#include <string>
#include <vector>

struct QueuePpd {
  std::string queue;
  std::string fetched;  // as the server gave it
  std::string text;     // with the run's edits
};

// False with a reason in `error` (naming the queue and the server) when the PPD cannot be had.
bool FetchQueue(const std::string& queue, QueuePpd& ppd, std::string& error);

// Sends the edited PPD when it differs from the fetched one; `sent` says whether it did.
// False with a reason in `error` when the server did not take it, or when the server's PPD is
// no longer the fetched one (someone changed the queue meanwhile): then nothing is sent.
bool SendQueueIfChanged(QueuePpd& ppd, bool& sent, std::string& error);

// One custom label page size of a PPD: its identifier, its translation string decoded (in the
// PPD's character set) and its size entries as they stand, without line ends, in the order
// *PageSize, *PageRegion, *ImageableArea, *PaperDimension (empty when missing).
struct QueuePageSize {
  std::string id;
  std::string name;
  std::array<std::string, 4> entries;
};

std::vector<QueuePageSize> LabelPageSizes(const std::string& ppd);

// The PPD's character set, for comparing names with translation strings.
std::string PpdLanguageEncoding(const std::string& ppd);
