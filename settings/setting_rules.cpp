#include "setting_rules.h"

#include <cstdio>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "param_catalog.h"
#include "printable_name.h"

bool IsSettableRow(int index) {
  return RowInMask(index, NUMERIC_PARAM_MASK) || RowInMask(index, SELECT_PARAM_MASK);
}

int SetParamByCommand(int index, const char* value) {
  int result = kSetUnknown;
  if (RowInMask(index, NUMERIC_PARAM_MASK)) {
    result = SetNumericalParam(index, value, &g_rcInfo, 1);
  } else if (RowInMask(index, SELECT_PARAM_MASK)) {
    result = SetIndicatedCmdParam(index, value, &g_rcInfo);
    if (index == kRowMediaSize && result == kSetUnknown) {
      int tape = FindTapeByName(g_tapelist, value);
      if (tape < 0)
        return kSetUnknown;
      g_tapelist.nSelect = tape;
      VN_DEBUG("ApplyCommandParameters: index(%d) nRet(%d)\n", index, 0);
      return kSetOk;
    }
    // A standard media size replaces a selected tape.
    if (index == kRowMediaSize)
      g_tapelist.nSelect = -1;
  } else {
    return kSetUnknown;
  }
  VN_DEBUG("ApplyCommandParameters: index(%d) nRet(%d)\n", index, result);
  return result;
}

int ErrorForSetResult(int result) {
  switch (result) {
    case kSetUnknown:
      return kErrInvalidOption;
    case kSetProhibited:
      return kErrProhibited;
    case kSetOutOfRange:
      return kErrOutOfRange;
    default:
      return 0;
  }
}

void ReselectCustomMedia() {
  ParamItem& media = g_rcInfo.pParams[kRowMediaSize];
  if (media.nSelect != -1)
    return;
  int tape = FindTapeById(g_tapelist, g_rcInfo.szCustomMedia);
  if (tape >= 0)
    g_tapelist.nSelect = tape;
  else
    media.nSelect = kMediaFallbackSelect;
}

std::vector<std::string> AllowedTexts(int index) {
  const ParamItem& row = g_rcInfo.pParams[index];
  std::vector<std::string> values;
  for (int i = 0; i < row.nItemCount && i < kMaxItems; ++i) {
    if (row.nEnable[i] == 1)
      values.emplace_back(row.ppszCmdItem[i]);
  }
  if (index == kRowMediaSize) {
    for (const TapeEntry& tape : g_tapelist.tapes)
      values.emplace_back(tape.name);
  }
  return values;
}

std::string AllowedValues(int index) {
  const ParamItem& row = g_rcInfo.pParams[index];
  if (RowInMask(index, NUMERIC_PARAM_MASK))
    return std::to_string(row.nMin) + " ~ " + std::to_string(row.nMax);
  std::string values;
  for (const std::string& value : AllowedTexts(index))
    values += (values.empty() ? "" : ", ") + PrintableName(value);
  return values.empty() ? "none" : values;
}

std::string SetRefusalReason(int index, int result) {
  switch (result) {
    case kSetOutOfRange:
      return "out of setting range (" + AllowedValues(index) + ")";
    case kSetProhibited:
      return "prohibited item (allowed: " + AllowedValues(index) + ")";
    default:
      return "no such value (allowed: " + AllowedValues(index) + ")";
  }
}
