// The format file that `apply` reads, written from declared formats: one object per format with
// its keys in the order of kFormatFileKeys, numbers as a person writes them (62, 62.5, 0.1, never
// 62.500000), two-space indentation and a newline at the end. A key is left out when its value is
// what the reader takes for a missing key: a gap or margin of 0, continuous tape, no energy rank;
// mark and mark_offset are always there for marked media, which needs them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "format_file.h"

nlohmann::ordered_json FormatFileEntry(const DeclaredFormat& format);

// The file's text. Throws nlohmann::json::type_error when a name is not UTF-8 text.
std::string FormatFileText(const std::vector<nlohmann::ordered_json>& entries);
