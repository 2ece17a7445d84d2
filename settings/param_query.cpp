/*
 * Each query branches on the parameter's type, then handles either a list selection or a number.
 * The list test works on the caller's text alone, while the two lookups read the settings record
 * they are given, and the functions share no state. Numbers in a list test are compared as signed
 * 16-bit values. A selection index is checked against the row's item count before it reaches an
 * item array.
 */
#include "param_query.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "diagnostics.h"
#include "require.h"

namespace {

// Keeps the low 16 bits and reads them as signed, so 65537 becomes 1 and 32768 becomes -32768.
std::int16_t Low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

bool NumberInElement(std::int16_t value, char* element) {
  std::int16_t lo = 0;
  std::int16_t hi = 0;
  if (char* tilde = strchr(element, '~'); tilde != nullptr) {
    *tilde = '\0';
    lo = Low16(ParseDecimal32(element));
    // An empty upper bound repeats the lower one, so "4~" matches 4 and nothing else.
    hi = tilde[1] != '\0' ? Low16(ParseDecimal32(tilde + 1)) : lo;
  } else {
    lo = hi = Low16(ParseDecimal32(element));
  }
  // The bounds may come in either order: "9~1" covers the same numbers as "1~9".
  if (lo > hi)
    std::swap(lo, hi);
  return value >= lo && value <= hi;
}

bool HasSelection(const ParamItem& row) {
  return row.nSelect >= 0 && row.nSelect < row.nItemCount;
}

}  // namespace

int IsItemHit(int nType, const char* pszValue, char* pszList) {
  if (pszList == nullptr || pszValue == nullptr)
    return 0;
  char* open = strchr(pszList, '{');
  char* close = strchr(pszList, '}');
  if (open == nullptr || close == nullptr || open > close)
    return 0;
  bool textTest = nType == PARAM_TYPE_SELECT || nType == PARAM_TYPE_FIXED;
  if (!textTest && nType != PARAM_TYPE_NUMERIC)
    return 0;
  std::size_t valueLength = strlen(pszValue);
  std::int16_t number = Low16(ParseDecimal32(pszValue));
  char* element = open + 1;
  for (;;) {
    char* end = strchr(element, ',');
    if (end == nullptr)
      end = close;
    bool last = end >= close;
    if (textTest) {
      // Comparing the lengths first keeps "OF" from matching "OFF"; an empty value matches an
      // empty element.
      if (static_cast<std::size_t>(end - element) == valueLength &&
          strncmp(element, pszValue, valueLength) == 0)
        return 1;
    } else {
      *end = '\0';
      if (NumberInElement(number, element))
        return 1;
    }
    if (last)
      return 0;
    element = end + 1;
  }
}

int GetPjpInnerValue(int nParamId, const RcInfo* pRcInfo) {
  int type = GetParamType(nParamId, pRcInfo);
  for (int k = 0; k < pRcInfo->nParamCount && k < kParamCount; ++k) {
    const ParamItem& row = pRcInfo->pParams[k];
    if (row.nParamId != nParamId)
      continue;
    if (type == PARAM_TYPE_SELECT && HasSelection(row))
      return row.pInnerVal[row.nSelect];
    // A number of -2 comes back as 65534, which leaves -1 free to mean that nothing was found.
    if (type == PARAM_TYPE_NUMERIC)
      return static_cast<std::uint16_t>(row.nValue);
  }
  return -1;
}

int GetParamItemValue(int index, const RcInfo* pRcInfo, char* pszBuf, int nSize) {
  VN_REQUIRE(pRcInfo);
  VN_REQUIRE(pszBuf);
  VN_REQUIRE(nSize != 0);
  std::string text;
  switch (GetParamType(index, pRcInfo)) {
    case PARAM_TYPE_SELECT:
    case PARAM_TYPE_FIXED: {
      const ParamItem& row = pRcInfo->pParams[index];
      if (row.ppszPrmItem == nullptr || !HasSelection(row))
        return -1;
      text = row.ppszPrmItem[row.nSelect];
      break;
    }
    case PARAM_TYPE_NUMERIC: {
      const ParamItem& row = pRcInfo->pParams[index];
      if (row.nMin > row.nMax || row.nValue < row.nMin || row.nValue > row.nMax)
        return -1;
      text = std::to_string(row.nValue);
      break;
    }
    default:
      return -1;
  }
  // Signed arithmetic makes a negative nSize fail here instead of wrapping to a huge size.
  if (static_cast<long>(text.size()) >= static_cast<long>(nSize) - 1) {
    VN_DEBUG("ERROR: Insufficient buffer size.\n");
    return -1;
  }
  memcpy(pszBuf, text.c_str(), text.size() + 1);
  return 0;
}
