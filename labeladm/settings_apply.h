// The declared settings of a document applied to a model: each held to the settings tool's rules
// on the settings as the document's formats leave them (so that MediaSize may name a format the
// same document adds or replaces), and the settings file the changed values give, as the settings
// tool's writer writes it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model_settings.h"
#include "site_document.h"

struct SettingChange {
  std::string key;
  SettingValue before;
  SettingValue after;
};

struct SettingsPlan {
  std::vector<SettingChange> changes;  // catalogue order; empty when every value stands
  std::string rcText;                  // the new settings file, when a value changes
};

// Plans the declared settings on the model's function-definition and settings file texts, as
// the formats' changes leave them. False with "settings: <key>: <value>: <reason>" in `err` for
// a refused value, or the reason when the settings file's header is wrong (*unreadable then
// set).
bool PlanSettings(const std::string& modelDir, std::string funcText, const std::string& rcText,
                  const std::vector<DeclaredSetting>& declared, SettingsPlan* plan,
                  bool* unreadable, std::string* err);

// A value as a document writes it: a JSON number, or the text.
nlohmann::ordered_json SettingJson(const SettingValue& value);

// The plan's changes as `apply --json` reports them: {"Copies": {"old": 1, "new": 2}, ...}.
nlohmann::ordered_json SettingChangesJson(const SettingsPlan& plan);

// "Copies: 1 -> 2", one line a change.
std::string SettingChangesText(const SettingsPlan& plan);
