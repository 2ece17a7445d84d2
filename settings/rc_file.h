// Reader and writer of a queue's settings file: a "[name]" header, then one "key=value" line per
// parameter. The writer replaces the file through a temporary file beside it, so that the
// settings file is always either wholly old or wholly new.
#pragma once

#include <string>

#include "file_io.h"
#include "param_catalog.h"

// Reads the settings file into pRcInfo. 0 when loaded; kErrOpenFile when it cannot be opened or
// read, or its path is too long, with "<path>: <reason>" in *err; kErrRcHeader when its header
// is missing, malformed or repeated.
int LoadRcFile(const char* pszPath, RcInfo* pRcInfo, std::string* err);

// Writes the line of row `index` of g_rcInfo, or nothing for a row that is not written; the
// media size row gives selectedTapeId when a tape is selected. False (errno set) when the file
// does not take it, or a list row has no valid selection.
bool PutParamRcForm(FileReplacer& file, int index, const char* selectedTapeId);

// Writes the settings file from g_rcInfo and the selected tape of g_tapelist. False when it
// cannot be written, the old file then being untouched, with "<file that failed>: <reason>" in
// *err (the temporary file, say).
bool SaveRcFile(const char* pszPath, std::string* err);
