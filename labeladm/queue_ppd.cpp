#include "queue_ppd.h"

#include <map>

#include "cups_client.h"
#include "label_id.h"
#include "ppd_document.h"
#include "ppd_text.h"

namespace {

constexpr std::array<const char*, 4> kSizeKeywords = {"*PageSize", "*PageRegion", "*ImageableArea",
                                                      "*PaperDimension"};

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  return line;
}

}  // namespace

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
  ppd.fetched = ppd.text;
  sent = true;
  return true;
}

std::string PpdLanguageEncoding(const std::string& ppd) {
  return PpdValueOf(ParsePpd(ppd), "*LanguageEncoding", "ISOLatin1");
}

std::vector<QueuePageSize> LabelPageSizes(const std::string& ppd) {
  PpdDocument doc = ParsePpd(ppd);
  std::vector<QueuePageSize> sizes;
  std::map<std::string, std::size_t> byId;
  for (const PpdEntry& entry : doc.entries) {
    if (entry.keyword != "*PageSize" || !IsLabelId(entry.option) || byId.count(entry.option))
      continue;
    byId.emplace(entry.option, sizes.size());
    QueuePageSize size;
    size.id = entry.option;
    size.name = DecodeTranslation(entry.translation);
    sizes.push_back(std::move(size));
  }
  for (const PpdEntry& entry : doc.entries) {
    auto found = byId.find(entry.option);
    if (found == byId.end())
      continue;
    for (std::size_t k = 0; k < kSizeKeywords.size(); ++k) {
      std::string& slot = sizes[found->second].entries[k];
      if (entry.keyword == kSizeKeywords[k] && slot.empty())
        slot = WithoutLineEnd(doc.lines[entry.firstLine]);
    }
  }
  return sizes;
}
