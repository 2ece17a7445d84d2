#include "settings_apply.h"

#include <nlohmann/json.hpp>
#include <string>

#include "param_catalog.h"
#include "printable_name.h"
#include "rc_file.h"
#include "setting_rules.h"

bool PlanSettings(const std::string& modelDir, std::string funcText, const std::string& rcText,
                  const std::vector<DeclaredSetting>& declared, SettingsPlan* plan,
                  bool* unreadable, std::string* err) {
  *plan = SettingsPlan{};
  *unreadable = false;
  if (!LoadModelSettings(modelDir, std::move(funcText), rcText, err)) {
    *unreadable = true;
    return false;
  }
  std::vector<SettingValue> before;
  for (int row : SettableRows())
    before.push_back(CurrentSetting(row));
  for (const DeclaredSetting& setting : declared) {
    std::string reason;
    if (!setting.wholeOrText)
      reason = WrongKindReason(setting.row);
    if (!reason.empty() || !SetDeclaredSetting(setting.row, setting.value, &reason)) {
      *err = "settings: " + setting.key + ": " + setting.given + ": " + reason;
      return false;
    }
  }
  for (std::size_t i = 0; i < SettableRows().size(); ++i) {
    const int row = SettableRows()[i];
    SettingValue after = CurrentSetting(row);
    if (after != before[i])
      plan->changes.push_back({g_rcInfo.pParams[row].pszRcKey, before[i], after});
  }
  if (!plan->changes.empty() && !RcFileText(&plan->rcText)) {
    // Every list row has a selection once the settings tool's reading is done.
    *err = "settings: a list parameter has no value to write";
    return false;
  }
  return true;
}

nlohmann::ordered_json SettingJson(const SettingValue& value) {
  if (value.numeric)
    return value.number;
  return value.text;
}

nlohmann::ordered_json SettingChangesJson(const SettingsPlan& plan) {
  nlohmann::ordered_json changes = nlohmann::ordered_json::object();
  for (const SettingChange& change : plan.changes)
    changes[change.key] = {{"old", SettingJson(change.before)}, {"new", SettingJson(change.after)}};
  return changes;
}

std::string SettingChangesText(const SettingsPlan& plan) {
  std::string text;
  for (const SettingChange& change : plan.changes)
    text += change.key + ": " + PrintableName(SettingText(change.before)) + " -> " +
            PrintableName(SettingText(change.after)) + "\n";
  return text;
}
