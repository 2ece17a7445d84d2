// The document a site declares a model with: today's array of label formats, or an object
// {"formats": [...], "settings": {...}} that also declares the print settings by their settings
// file keys, either part left out at will. Only its form is read here; the settings are held to
// the model's rules (model_settings.h) once the model is read.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format_file.h"
#include "model_settings.h"

// One declared setting: the row, its key and its value (number or text) as given.
struct DeclaredSetting {
  int row = -1;
  std::string key;
  SettingValue value;
  bool wholeOrText = true;  // false: neither, and refused by the model's rules for the row
  std::string given;        // the value as the document writes it, for messages
};

struct SiteDocument {
  bool hasFormats = false;  // an array, or an object with "formats"
  std::vector<DeclaredFormat> formats;
  std::vector<DeclaredSetting> settings;  // by key
};

// Parses the document's text. False with the reason in `err`: the JSON syntax error, a key given
// twice, an unknown key, or what is wrong with a format. A setting's value is held to the model's
// rules later, its kind included.
bool ParseSiteDocument(std::string_view text, SiteDocument* document, std::string* err);

// Reads and parses the file at `path`, or standard input for "-"; the reason names the file.
bool ReadSiteDocument(const std::string& path, SiteDocument* document, std::string* err);
