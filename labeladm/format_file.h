// The label formats a site declares for a model: a JSON array of objects, one per format, with
// the sizes in millimetres that the label tool takes on its command line. Every entry is held to
// the label tool's own checks before anything is done with the file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "label_request.h"

// The keys of an entry, in the order the README gives them and a written file has them.
inline constexpr std::array<const char*, 12> kFormatFileKeys = {
    "name", "width", "length", "gap",  "top",         "bottom",
    "left", "right", "type",   "mark", "mark_offset", "energy"};

// Reads a format file's text. False with the reason in `err`: the place of a JSON syntax error,
// or the entry's place (EntryPlace), its name when it has one, and what is wrong with it.
bool ParseFormatFile(std::string_view text, std::vector<DeclaredFormat>* formats, std::string* err);

// "entry 5" for the entry at `index` 4: counted from one, as a reader of the file counts them.
std::string EntryPlace(std::size_t index);

// Reads the bytes of the file at `path`, or of standard input for "-", into *text. False with
// the reason in `err`, which names the file (a file that is not a regular one, or that holds
// more than kMaxReadSize bytes, included).
bool ReadDocumentText(const std::string& path, std::string* text, std::string* err);
// "standard input" for "-", else the path (escaped): how a message names the document.
std::string DocumentName(const std::string& path);

// "continuous", "die-cut" or "marks" for media types 0, 1 and 2.
const char* MediaTypeName(int32_t mediaType);
