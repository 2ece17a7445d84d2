/*
 * Walks the option/value pairs in order and hands each value to the setter that fits its row,
 * numeric or selection. Results go straight into the global settings and tape list. The first pair
 * that fails ends the walk; pairs before it stay applied in memory, and the caller then returns
 * without saving the file.
 */
#include "apply_command.h"

#include <cstring>
#include <string>

#include "diagnostics.h"
#include "param_catalog.h"

namespace {

int FailPair(int code, const char* option, const char* value, std::string* failedPair) {
  *failedPair = std::string(option) + " " + value;
  return code;
}

int ErrorForResult(int result) {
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

}  // namespace

int ApplyCommandParameters(int argc, char* const argv[], std::string* failedPair) {
  // Positions 1 and 2 hold -P and the printer name. With argc 7 the pairs start at 3 and 5; an
  // option without a value after it is not read.
  for (int pos = 3; pos + 1 < argc; pos += 2) {
    const char* option = argv[pos];
    const char* value = argv[pos + 1];
    // This pair was already used to choose the settings file, so it is no setting here.
    if (strcmp(option, "-rcfile") == 0)
      continue;
    int index = CommandSearch(option);
    if (index < 0)
      return FailPair(kErrInvalidOption, option, value, failedPair);
    int result = 0;
    if (RowInMask(index, NUMERIC_PARAM_MASK)) {
      result = SetNumericalParam(index, value, &g_rcInfo, 1);
    } else if (RowInMask(index, SELECT_PARAM_MASK)) {
      result = SetIndicatedCmdParam(index, value, &g_rcInfo);
      // Standard sizes are tried first, so a tape that shares a standard size's name is not
      // reached this way.
      if (index == kRowMediaSize && result == kSetUnknown) {
        int tape = FindTapeByName(g_tapelist, value);
        if (tape < 0)
          return FailPair(kErrInvalidOption, option, value, failedPair);
        g_tapelist.nSelect = tape;
        VN_DEBUG("ApplyCommandParameters: index(%d) nRet(%d)\n", index, 0);
        continue;
      }
      // A standard size drops a tape chosen before it, by the settings file or by an earlier pair.
      if (index == kRowMediaSize)
        g_tapelist.nSelect = -1;
    } else {
      return FailPair(kErrInvalidOption, option, value, failedPair);
    }
    VN_DEBUG("ApplyCommandParameters: index(%d) nRet(%d)\n", index, result);
    if (result != kSetOk)
      return FailPair(ErrorForResult(result), option, value, failedPair);
  }
  return 0;
}
