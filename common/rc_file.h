// Reader and writer of a queue's settings file: a "[name]" header, then one "key=value" line per
// parameter. The writer replaces the file through a temporary file beside it, so that the
// settings file is always either wholly old or wholly new.
#pragma once

#include "file_io.h"
#include "param_catalog.h"

// Reads the settings file into pRcInfo. 0 when loaded; 1 (reported) when it cannot be opened or
// read, or its path is too long; 5 (reported) when its header is missing, malformed or repeated.
int LoadRcFile(const char* pszPath, RcInfo* pRcInfo);

// Writes the line of row `index` of g_rcInfo, or nothing for a row that is not written; the
// media size row gives selectedTapeId when a tape is selected. False (errno set) when the file
// does not take it, or a list row has no valid selection.
bool PutParamRcForm(FileReplacer& file, int index, const char* selectedTapeId);

// Writes the settings file from g_rcInfo and the selected tape of g_tapelist. 0 when the new
// file is in place; 1 (reported) when it cannot be written, the old file then being untouched.
int SaveRcFile(const char* pszPath);
