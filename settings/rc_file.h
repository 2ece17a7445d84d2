// Reader and writer of a queue's settings file: a "[name]" header, then one "key=value" line per
// parameter. The writer replaces the file through a temporary file beside it, so that the
// settings file is always either wholly old or wholly new.
#pragma once

#include <string>
#include <string_view>

#include "param_catalog.h"

// Reads the settings file into pRcInfo; its lines may end in a newline or in a carriage return
// and a newline. 0 when loaded; kErrOpenFile when it cannot be opened or read (not a regular
// file, too large), or its path is too long, with "<path>: <reason>" in *err; kErrRcHeader when
// its header is missing, malformed or repeated.
int LoadRcFile(const char* pszPath, RcInfo* pRcInfo, std::string* err);
// Reads a settings file's text into pRcInfo: 0, or kErrRcHeader as LoadRcFile.
int LoadRcText(std::string_view content, RcInfo* pRcInfo);

// Whether a settings file line sets MediaSize, as LoadRcText reads it (blanks and tabs taken
// out): true with the value it gives in *value.
bool MediaSizeOfLine(std::string_view line, std::string* value);

// Appends the line of row `index` of g_rcInfo to the new content `file`, or nothing for a row
// that is not written; the media size row gives selectedTapeId when a tape is selected. False
// (errno set) when a list row has no valid selection.
bool PutParamRcForm(std::string& file, int index, const char* selectedTapeId);

// The settings file's text as SaveRcFile writes it from g_rcInfo and the selected tape of
// g_tapelist: the header, then one line per written row. False (errno set) when a list row has
// no valid selection.
bool RcFileText(std::string* text);

// Writes the settings file from g_rcInfo and the selected tape of g_tapelist, each line ending in
// a newline, through ReplaceFile (mode, owner and group kept). False when it cannot be written,
// with ReplaceFile's line in *err, which says whether the old file is untouched.
bool SaveRcFile(const char* pszPath, std::string* err);
