// Reader and writer of a queue's settings file: a "[name]" header, then one "key=value" line per
// parameter. The writer replaces the file through a temporary file beside it, so that the
// settings file is always either wholly old or wholly new.
#pragma once

#include <string>

#include "param_catalog.h"

// Reads the settings file into pRcInfo; its lines may end in a newline or in a carriage return
// and a newline. 0 when loaded; kErrOpenFile when it cannot be opened or read (not a regular
// file, too large), or its path is too long, with "<path>: <reason>" in *err; kErrRcHeader when
// its header is missing, malformed or repeated.
int LoadRcFile(const char* pszPath, RcInfo* pRcInfo, std::string* err);

// Appends the line of row `index` of g_rcInfo to the new content `file`, or nothing for a row
// that is not written; the media size row gives selectedTapeId when a tape is selected. False
// (errno set) when a list row has no valid selection.
bool PutParamRcForm(std::string& file, int index, const char* selectedTapeId);

// Writes the settings file from g_rcInfo and the selected tape of g_tapelist, each line ending in
// a newline, through ReplaceFile (mode, owner and group kept). False when it cannot be written,
// with ReplaceFile's line in *err, which says whether the old file is untouched.
bool SaveRcFile(const char* pszPath, std::string* err);
