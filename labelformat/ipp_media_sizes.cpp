#include "ipp_media_sizes.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include "label_id.h"
#include "ppd_document.h"
#include "ppd_text.h"

namespace {

// Hundredths of a millimetre of a length in points, rounded as CUPS rounds them; -1, which is no
// size, for a number that no int holds (or none).
int HundredthsOfMm(double points) {
  const double hundredths = (points * 2540 + 36) / 72;
  if (!(std::abs(hundredths) < static_cast<double>(std::numeric_limits<int>::max())))
    return -1;
  return static_cast<int>(hundredths);
}

// Sizes closer than this (in hundredths of a millimetre) are one size to CUPS.
inline constexpr int kSameSize = 2;

struct MediaSize {
  std::string keyword;
  std::string translation;
  int width = 0;
  int length = 0;
  bool borderless = true;
};

// The numbers of an entry's quoted value, "175.75 283.46"; nothing unless there are `count`.
template <std::size_t count>
std::optional<std::array<double, count>> Numbers(const std::string& value) {
  std::string text = value;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  std::array<double, count> numbers{};
  const char* at = text.c_str();
  for (double& number : numbers) {
    char* end = nullptr;
    number = std::strtod(at, &end);
    if (end == at)
      return std::nullopt;
    at = end;
  }
  return numbers;
}

std::vector<MediaSize> MediaSizes(const std::string& ppd) {
  const PpdDocument doc = ParsePpd(ppd);
  struct Entries {
    std::string translation;
    std::optional<std::array<double, 2>> dimension;
    std::optional<std::array<double, 4>> area;
  };
  std::vector<std::string> order;
  std::map<std::string, Entries> byKeyword;
  for (const PpdEntry& entry : doc.entries) {
    if (entry.keyword == "*PageSize" && !entry.option.empty() && !byKeyword.count(entry.option)) {
      byKeyword[entry.option].translation = entry.translation;
      order.push_back(entry.option);
    }
  }
  // The first of each entry counts, as for CUPS.
  for (const PpdEntry& entry : doc.entries) {
    auto found = byKeyword.find(entry.option);
    if (found == byKeyword.end())
      continue;
    Entries& entries = found->second;
    if (entry.keyword == "*PaperDimension" && !entries.dimension)
      entries.dimension = Numbers<2>(entry.value);
    else if (entry.keyword == "*ImageableArea" && !entries.area)
      entries.area = Numbers<4>(entry.value);
  }
  std::vector<MediaSize> sizes;
  for (const std::string& keyword : order) {
    const Entries& entries = byKeyword[keyword];
    if (!entries.dimension)
      continue;
    const auto [width, length] = *entries.dimension;
    // Without an imageable area CUPS takes its corners as 0 0 0 0: margins all round.
    const auto [left, bottom, right, top] = entries.area.value_or(std::array<double, 4>{});
    MediaSize size{keyword, entries.translation, HundredthsOfMm(width), HundredthsOfMm(length)};
    size.borderless = HundredthsOfMm(left) == 0 && HundredthsOfMm(bottom) == 0 &&
                      HundredthsOfMm(width - right) == 0 && HundredthsOfMm(length - top) == 0;
    if (size.width > 0 && size.length > 0)
      sizes.push_back(size);
  }
  return sizes;
}

}  // namespace

std::vector<IppLookalike> IppLookalikes(const std::string& ppd) {
  const std::vector<MediaSize> sizes = MediaSizes(ppd);
  std::vector<IppLookalike> found;
  for (const MediaSize& size : sizes) {
    if (!IsLabelId(size.keyword))
      continue;
    for (const MediaSize& other : sizes) {
      if (&other != &size && other.borderless == size.borderless &&
          std::abs(other.width - size.width) < kSameSize &&
          std::abs(other.length - size.length) < kSameSize) {
        found.push_back({size.keyword, DecodeTranslation(size.translation), other.keyword,
                         size.width, size.length});
        break;
      }
    }
  }
  return found;
}
