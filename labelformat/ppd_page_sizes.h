// The custom label page sizes of a PPD as they stand: the page sizes whose option keyword is a
// custom label identifier, with the entries the companion program writes for each.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// One custom label page size of a PPD: its identifier, its translation string decoded (in the
// PPD's character set) and its size entries as they stand, without line ends, in the order
// *PageSize, *PageRegion, *ImageableArea, *PaperDimension (empty when missing).
struct QueuePageSize {
  std::string id;
  std::string name;
  std::array<std::string, 4> entries;
  // *PageSize entries with its keyword: the companion program writes one; the translation of
  // any other names a format too, which the companion's edits then take this page size for.
  std::size_t pageSizeEntries = 0;
};

std::vector<QueuePageSize> LabelPageSizes(const std::string& ppd);

// The PPD's character set, for comparing names with translation strings.
std::string PpdLanguageEncoding(const std::string& ppd);

// Both of the above from one reading of the PPD, for the runs that need both: a queue's PPD
// holds a page size a format, and reading it is most of what a run over a thousand costs.
struct PpdPageSizes {
  std::string encoding;
  std::vector<QueuePageSize> sizes;
};
PpdPageSizes ReadPpdPageSizes(const std::string& ppd);
