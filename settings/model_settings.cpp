#include "model_settings.h"

#include <cstdio>
#include <string>
#include <utility>

#include "driver_paths.h"
#include "func_file.h"
#include "line_parse.h"
#include "param_catalog.h"
#include "rc_file.h"
#include "setting_rules.h"

namespace {

void StartRun(const std::string& modelDir) {
  ResetVnFileState();
  snprintf(g_rcInfo.szModel, sizeof g_rcInfo.szModel, "%s", modelDir.c_str());
}

// As the settings tool goes on after reading the settings file: no tape is selected until the
// stored media size names one.
void AfterSettingsRead() {
  g_tapelist.nSelect = -1;
  ReselectCustomMedia();
}

constexpr const char* kHeaderError =
    "invalid printer name at rc-file: its [name] header is missing, "
    "malformed or repeated";

}  // namespace

bool operator==(const SettingValue& a, const SettingValue& b) {
  return a.numeric == b.numeric && (a.numeric ? a.number == b.number : a.text == b.text);
}

bool operator!=(const SettingValue& a, const SettingValue& b) {
  return !(a == b);
}

std::string SettingText(const SettingValue& value) {
  return value.numeric ? std::to_string(value.number) : value.text;
}

bool LoadModelSettings(const std::string& modelDir, std::string funcText, std::string_view rcText,
                       std::string* err) {
  StartRun(modelDir);
  LoadFuncText(std::move(funcText));
  int loaded = LoadRcText(rcText, &g_rcInfo);
  AfterSettingsRead();
  if (loaded != 0) {
    *err = kHeaderError;
    return false;
  }
  return true;
}

bool ReadModelTexts(const std::string& modelDir, std::string* funcText, std::string* rcText,
                    std::string* err) {
  return ReadDriverFile(FuncFilePath(modelDir).c_str(), funcText, err) &&
         ReadDriverFile(SettingsFilePath(modelDir).c_str(), rcText, err);
}

bool ReadModelSettings(const std::string& modelDir, std::string* err) {
  std::string funcText;
  std::string rcText;
  if (!ReadModelTexts(modelDir, &funcText, &rcText, err))
    return false;
  if (!LoadModelSettings(modelDir, std::move(funcText), rcText, err)) {
    *err = SettingsFilePath(modelDir) + ": " + *err;
    return false;
  }
  return true;
}

const std::vector<int>& SettableRows() {
  static const std::vector<int> rows = [] {
    std::vector<int> settable;
    for (int k = 0; k < kParamCount; ++k) {
      if (IsSettableRow(k))
        settable.push_back(k);
    }
    return settable;
  }();
  return rows;
}

int SettableRowByKey(std::string_view key) {
  for (int k : SettableRows()) {
    if (key == tblVnParams[static_cast<std::size_t>(k)].pszRcKey)
      return k;
  }
  return -1;
}

SettingValue CurrentSetting(int index) {
  const ParamItem& row = g_rcInfo.pParams[index];
  SettingValue value;
  if (RowInMask(index, NUMERIC_PARAM_MASK)) {
    value.numeric = true;
    value.number = row.nValue;
  } else if (index == kRowMediaSize && g_tapelist.nSelect >= 0 &&
             static_cast<std::size_t>(g_tapelist.nSelect) < g_tapelist.tapes.size()) {
    value.text = g_tapelist.tapes[static_cast<std::size_t>(g_tapelist.nSelect)].name;
  } else if (row.nSelect >= 0 && row.nSelect < row.nItemCount) {
    value.text = row.ppszCmdItem[row.nSelect];
  }
  return value;
}

std::string WrongKindReason(int index) {
  return RowInMask(index, NUMERIC_PARAM_MASK)
             ? "a whole number is wanted (" + AllowedValues(index) + ")"
             : "a text is wanted (allowed: " + AllowedValues(index) + ")";
}

bool SetDeclaredSetting(int index, const SettingValue& value, std::string* err) {
  if (value == CurrentSetting(index))
    return true;
  if (value.numeric != RowInMask(index, NUMERIC_PARAM_MASK)) {
    *err = WrongKindReason(index);
    return false;
  }
  int result = SetParamByCommand(index, SettingText(value).c_str());
  if (result != kSetOk) {
    *err = SetRefusalReason(index, result);
    return false;
  }
  return true;
}
