#include "page_size_match.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ppd_text.h"

namespace {

// In the order of both entry arrays, because one index serves all three; a different order would
// put the wrong keyword in a message.
constexpr std::array<const char*, 4> kKeywords = {"*PageSize", "*PageRegion", "*ImageableArea",
                                                  "*PaperDimension"};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A number as the companion program writes it (digits, '.', two digits) at `at`, in hundredths;
// -1 when there is none. `at` moves past it.
long long Hundredths(std::string_view text, std::size_t& at) {
  // Keeps the value below 10^14 once the decimals are added, so it cannot overflow. A longer
  // number fails, as its 13th digit stands where the '.' must be.
  constexpr std::size_t kMostDigits = 12;
  const std::size_t start = at;
  long long value = 0;
  while (at < text.size() && IsDigit(text[at]) && at - start < kMostDigits)
    value = value * 10 + (text[at++] - '0');
  // Exactly two decimals are accepted: "283.46" gives 28346, while "283.4" and "283.465" give -1.
  if (at == start || at + 3 > text.size() || text[at] != '.' || !IsDigit(text[at + 1]) ||
      !IsDigit(text[at + 2]) || (at + 3 < text.size() && IsDigit(text[at + 3])))
    return -1;
  value = value * 100 + (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
  at += 3;
  return value;
}

// Empty when `actual` is `expected` but for numbers within the tolerance.
std::string EntryMismatch(std::string_view actual, std::string_view expected,
                          const std::string& keyword) {
  if (actual.empty())
    return "it has no " + keyword + " entry";
  const std::string notTheForm = "its " + keyword +
                                 " entry is not written as the companion program writes it";
  // Keyword, option and translation exactly; then the value, numbers within the tolerance. The
  // value's quote is the first after the ':', which no translation holds: a name may hold quotes.
  const std::size_t value = expected.find('"', expected.find(':')) + 1;
  if (actual.substr(0, value) != expected.substr(0, value))
    return notTheForm;
  std::size_t i = value;
  std::size_t j = value;
  while (i < expected.size()) {
    if (!IsDigit(expected[i])) {
      if (j >= actual.size() || actual[j] != expected[i])
        return notTheForm;
      ++i;
      ++j;
      continue;
    }
    const long long want = Hundredths(expected, i);
    if (j >= actual.size() || !IsDigit(actual[j]))
      return notTheForm;
    const long long have = Hundredths(actual, j);
    if (have < 0)
      return "its " + keyword + " entry has a number that is not two decimals of a point";
    if (std::llabs(want - have) > kPageSizeToleranceHundredths)
      return "its " + keyword +
             " entry differs from the label format's lines by more than their rounding";
  }
  return j == actual.size() ? std::string() : notTheForm;
}

}  // namespace

std::string PageSizeMismatch(const QueuePageSize& present, const LabelPageSize& expected,
                             const std::string& nameBytes) {
  if (present.name != nameBytes)
    return "its translation string \"" + present.name + "\" is not the name";
  // Tested before the entries are compared, since a match with one of several would not show that
  // there are others.
  if (present.pageSizeEntries > 1)
    return "it has " + std::to_string(present.pageSizeEntries) + " *PageSize entries";
  // The translation is encoded from the name's bytes, so an entry that spells the same name in
  // another way fails the exact comparison.
  const std::array<std::string, 4> entries =
      LabelPageSizeEntries(expected, EncodeTranslation(nameBytes));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    std::string mismatch = EntryMismatch(present.entries[k], entries[k], kKeywords[k]);
    if (!mismatch.empty())
      return mismatch;
  }
  return {};
}
