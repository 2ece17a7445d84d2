/*
 * Collects the custom label page sizes of a PPD in two passes over its parsed entries. The first
 * makes one page size for each identifier, in file order; the second gives it its size lines and
 * counts its *PageSize entries. A map from identifier to index links the two.
 */
#include "ppd_page_sizes.h"

#include <map>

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

std::string PpdLanguageEncoding(const std::string& ppd) {
  return PpdValueOf(ParsePpd(ppd), "*LanguageEncoding", "ISOLatin1");
}

std::vector<QueuePageSize> LabelPageSizes(const std::string& ppd) {
  return ReadPpdPageSizes(ppd).sizes;
}

PpdPageSizes ReadPpdPageSizes(const std::string& ppd) {
  const PpdDocument doc = ParsePpd(ppd);
  PpdPageSizes read;
  read.encoding = PpdValueOf(doc, "*LanguageEncoding", "ISOLatin1");
  std::vector<QueuePageSize>& sizes = read.sizes;
  std::map<std::string, std::size_t> byId;
  for (const PpdEntry& entry : doc.entries) {
    if (entry.keyword != "*PageSize" || !IsLabelId(entry.option) || byId.count(entry.option))
      continue;
    // An index stays good while `sizes` grows, where a pointer to an element might not.
    byId.emplace(entry.option, sizes.size());
    QueuePageSize size;
    size.id = entry.option;
    size.name = DecodeTranslation(entry.translation);
    sizes.push_back(std::move(size));
  }
  // A pass of its own, so that an *ImageableArea entry standing before its *PageSize is found too.
  for (const PpdEntry& entry : doc.entries) {
    auto found = byId.find(entry.option);
    if (found == byId.end())
      continue;
    if (entry.keyword == "*PageSize")
      ++sizes[found->second].pageSizeEntries;
    for (std::size_t k = 0; k < kSizeKeywords.size(); ++k) {
      std::string& slot = sizes[found->second].entries[k];
      // The first entry of a keyword fills the slot and later ones leave it alone, so the
      // *PageSize line kept is the one the name came from.
      if (entry.keyword == kSizeKeywords[k] && slot.empty())
        slot = WithoutLineEnd(doc.lines[entry.firstLine]);
    }
  }
  return read;
}
