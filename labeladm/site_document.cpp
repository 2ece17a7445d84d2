#include "site_document.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "param_catalog.h"

namespace {

using nlohmann::json;

// Parses the text (throwing the library's exceptions); *twice gets the first key that an object
// gives twice, which the parser would otherwise keep only the last of.
json ParseNotingTwice(std::string_view text, std::string* twice) {
  std::vector<std::set<std::string>> open;
  json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
    using Event = json::parse_event_t;
    if (event == Event::object_start) {
      open.emplace_back();
    } else if (event == Event::object_end) {
      open.pop_back();
    } else if (event == Event::key && twice->empty() && !open.empty() &&
               !open.back().insert(parsed.get<std::string>()).second) {
      *twice = parsed.get<std::string>();
    }
    return true;
  };
  return json::parse(text.begin(), text.end(), watch);
}

std::string SettableKeys() {
  std::string keys;
  for (int row : SettableRows())
    keys += (keys.empty() ? "" : ", ") +
            std::string(tblVnParams[static_cast<std::size_t>(row)].pszRcKey);
  return keys;
}

// A value as a message shows it: JSON text, control characters escaped, cut short past
// kShownLength bytes.
std::string Shown(const json& value) {
  constexpr std::size_t kShownLength = 80;
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > kShownLength)
    text = text.substr(0, kShownLength) + "...";
  return text;
}

bool ReadSetting(const std::string& key, const json& value, DeclaredSetting* setting,
                 std::string* err) {
  setting->key = key;
  setting->row = SettableRowByKey(key);
  setting->given = Shown(value);
  if (setting->row < 0) {
    *err = "settings: unknown key " + Shown(key) + " (keys: " + SettableKeys() + ")";
    return false;
  }
  if (value.is_number_integer()) {
    // A number past 32 bits stays past the range, which the model's rules refuse.
    constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
    constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
    setting->value.numeric = true;
    if (value.is_number_unsigned()) {
      auto n = value.get<std::uint64_t>();
      setting->value.number = n > static_cast<std::uint64_t>(kHigh) ? kHigh
                                                                    : static_cast<std::int32_t>(n);
    } else {
      auto n = value.get<std::int64_t>();
      setting->value.number = n < kLow ? kLow : n > kHigh ? kHigh : static_cast<std::int32_t>(n);
    }
    return true;
  }
  if (value.is_string())
    setting->value.text = value.get<std::string>();
  else
    setting->wholeOrText = false;
  return true;
}

bool ReadSettings(const json& settings, SiteDocument* document, std::string* err) {
  if (!settings.is_object()) {
    *err = "settings: not a JSON object of settings file keys and values";
    return false;
  }
  for (const auto& [key, value] : settings.items()) {
    DeclaredSetting setting;
    if (!ReadSetting(key, value, &setting, err))
      return false;
    document->settings.push_back(std::move(setting));
  }
  return true;
}

}  // namespace

bool ParseSiteDocument(std::string_view text, SiteDocument* document, std::string* err) {
  *document = SiteDocument{};
  json parsed;
  std::string twice;
  try {
    parsed = ParseNotingTwice(text, &twice);
  } catch (const json::exception& e) {
    // The library's text names the byte where reading stopped.
    *err = std::string("not JSON: ") + e.what();
    return false;
  }
  if (parsed.is_array()) {
    document->hasFormats = true;
    return ParseFormatFile(text, &document->formats, err);
  }
  if (!parsed.is_object()) {
    *err = "not a JSON array of label formats, nor an object of \"formats\" and \"settings\"";
    return false;
  }
  if (!twice.empty()) {
    *err = Shown(twice) + " is given twice";
    return false;
  }
  for (const auto& [key, value] : parsed.items()) {
    if (key != "formats" && key != "settings") {
      *err = "unknown key " + Shown(key) + " (keys: formats, settings)";
      return false;
    }
  }
  if (parsed.contains("formats")) {
    document->hasFormats = true;
    const json& formats = parsed.at("formats");
    if (!ParseFormatFile(formats.dump(), &document->formats, err)) {
      *err = "formats: " + *err;
      return false;
    }
  }
  return !parsed.contains("settings") || ReadSettings(parsed.at("settings"), document, err);
}

bool ReadSiteDocument(const std::string& path, SiteDocument* document, std::string* err) {
  std::string text;
  if (!ReadDocumentText(path, &text, err))
    return false;
  if (!ParseSiteDocument(text, document, err)) {
    *err = DocumentName(path) + ": " + *err;
    return false;
  }
  return true;
}
