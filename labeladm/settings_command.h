// `vnlabeladm settings [--json]`: the model's print settings, each parameter the settings tool
// sets with its option, its current value and what the model allows, the current value marked
// with "*" as lpoptions -l marks it; --json prints the values as one object, as `apply` takes
// them under "settings". The exit status: 0, or 3 when the model's files cannot be read.
#pragma once

#include <nlohmann/json.hpp>

// The current values of g_rcInfo's settable rows, by key in catalogue order: numbers as JSON
// numbers, list values as command texts, MediaSize as a standard size or a format's name.
nlohmann::ordered_json SettingsObject();
