#include "settings_command.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "adm_run.h"
#include "model_settings.h"
#include "param_catalog.h"
#include "printable_name.h"
#include "setting_rules.h"
#include "settings_apply.h"
#include "utf8_text.h"

namespace {

struct Row {
  std::string key, option, value, allowed;
};

// The values the model allows for a list row, the current one marked; a current value that the
// model does not allow is still shown, marked, after them.
std::string AllowedList(int index, const std::string& current) {
  std::string text;
  bool marked = false;
  for (const std::string& value : AllowedTexts(index)) {
    const bool isCurrent = !marked && value == current;
    marked = marked || isCurrent;
    text += (text.empty() ? "" : " ") + std::string(isCurrent ? "*" : "") + PrintableName(value);
  }
  if (!marked)
    text += (text.empty() ? "*" : " *") + PrintableName(current) + " (not allowed)";
  return text;
}

Row RowOf(int index) {
  const ParamItem& param = g_rcInfo.pParams[index];
  const SettingValue current = CurrentSetting(index);
  Row row{param.pszRcKey, param.pszCommand, PrintableName(SettingText(current)), ""};
  if (current.numeric) {
    row.allowed = AllowedValues(index);
    if (current.number < param.nMin || current.number > param.nMax)
      row.allowed += " (" + row.value + " not allowed)";
  } else {
    row.allowed = AllowedList(index, current.text);
  }
  return row;
}

void Pad(std::string& text, std::size_t width) {
  text.append(width - std::min(width, DisplayWidth(text)), ' ');
}

// Columns as wide as their widest text shows on a terminal, two blanks apart.
void PrintTable(std::vector<Row> rows) {
  rows.insert(rows.begin(), Row{"KEY", "OPTION", "VALUE", "ALLOWED"});
  std::size_t key = 0, option = 0, value = 0;
  for (const Row& row : rows) {
    key = std::max(key, DisplayWidth(row.key));
    option = std::max(option, DisplayWidth(row.option));
    value = std::max(value, DisplayWidth(row.value));
  }
  for (Row& row : rows) {
    Pad(row.key, key + 2);
    Pad(row.option, option + 2);
    Pad(row.value, value + 2);
    printf("%s%s%s%s\n", row.key.c_str(), row.option.c_str(), row.value.c_str(),
           row.allowed.c_str());
  }
}

}  // namespace

nlohmann::ordered_json SettingsObject() {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (int index : SettableRows())
    object[g_rcInfo.pParams[index].pszRcKey] = SettingJson(CurrentSetting(index));
  return object;
}

int RunSettings(AdmRun& run) {
  std::string error;
  if (!ReadModelSettings(run.context.modelDir, &error)) {
    AdmError(error);
    return kAdmUnreadable;
  }
  if (run.Flag("--json")) {
    // Names are bytes as the files hold them; ones that are not UTF-8 are shown, not refused.
    printf("%s\n", SettingsObject()
                       .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                       .c_str());
    return kAdmOk;
  }
  std::vector<Row> rows;
  for (int index : SettableRows())
    rows.push_back(RowOf(index));
  PrintTable(rows);
  return kAdmOk;
}
