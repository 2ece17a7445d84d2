#include "command_pairs.h"

#include <cstring>
#include <string>

#include "param_catalog.h"
#include "setting_rules.h"

namespace {

int FailPair(int code, const char* option, const char* value, std::string* failedPair) {
  *failedPair = std::string(option) + " " + value;
  return code;
}

}  // namespace

int ApplyCommandParameters(int argc, char* const argv[], std::string* failedPair) {
  for (int pos = 3; pos + 1 < argc; pos += 2) {
    const char* option = argv[pos];
    const char* value = argv[pos + 1];
    if (strcmp(option, "-rcfile") == 0)
      continue;
    int index = CommandSearch(option);
    if (index < 0)
      return FailPair(kErrInvalidOption, option, value, failedPair);
    int result = SetParamByCommand(index, value);
    if (result != kSetOk)
      return FailPair(ErrorForSetResult(result), option, value, failedPair);
  }
  return 0;
}
