// A model's settings as data, for the programs that see, declare, apply and export them beside
// the label formats: the parameters the settings tool sets, by their keys in the settings file,
// each value read, held to the settings rules (setting_rules.h) and written as the settings tool
// reads, checks and writes it. They work on g_rcInfo and g_tapelist.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One parameter's value: a number, or a text (a list value's command text; for MediaSize a
// standard size or a custom label format's name).
struct SettingValue {
  bool numeric = false;
  std::int32_t number = 0;
  std::string text;
};

bool operator==(const SettingValue& a, const SettingValue& b);
bool operator!=(const SettingValue& a, const SettingValue& b);

// The value as a message shows it: the number in decimal, or the text.
std::string SettingText(const SettingValue& value);

// Puts g_rcInfo and g_tapelist into the state the settings tool starts its run with for the
// model: its state reset, the function-definition file's and the settings file's texts read, a
// custom media size re-selected. False with the reason in *err when the settings file's header
// is missing, malformed or repeated.
bool LoadModelSettings(const std::string& modelDir, std::string funcText, std::string_view rcText,
                       std::string* err);

// The bytes of the model's function-definition and settings files. False with "<path>: <reason>"
// in *err when one cannot be read.
bool ReadModelTexts(const std::string& modelDir, std::string* funcText, std::string* rcText,
                    std::string* err);

// The same from the model's two files. False with "<path>: <reason>" in *err when one cannot be
// read, or the reason when the settings file's header is wrong.
bool ReadModelSettings(const std::string& modelDir, std::string* err);

// The rows the settings tool sets, in catalogue order.
const std::vector<int>& SettableRows();

// The settable row whose settings file key is `key`; -1 when there is none.
int SettableRowByKey(std::string_view key);

// The current value of a settable row: its number, or its command text; MediaSize the selected
// tape's name.
SettingValue CurrentSetting(int index);

// Why a value of the other kind, or of neither (a fraction, a boolean), is refused for a settable
// row, with what the model allows: "a whole number is wanted (1 ~ 999)", "a text is wanted
// (allowed: OFF, ON)".
std::string WrongKindReason(int index);

// Sets a settable row to a declared value, held to the settings rules. A value equal to the
// current one is no change and is taken as it stands, as the settings file holds it: the file's
// values are never held to the rules, so that a model's own settings always declare it again.
// False with the reason, naming what the model allows, in *err.
bool SetDeclaredSetting(int index, const SettingValue& value, std::string* err);
