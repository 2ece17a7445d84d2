// Reader of a model's function-definition file: inside the "[SelectionItem]" section it enables
// the list values a model allows and takes the ranges of its numeric parameters; anywhere in the
// file it collects the label entries of the custom label formats into g_tapelist.
#pragma once

#include <string>

// Enables the list values of a "{A,B,...}" value on row `index` of g_rcInfo.
void EntrySelectItems(int index, const char* pszValue);

// Takes a "{"lo~hi"}" value as the range of numeric row `index` of g_rcInfo; anything else
// leaves the range as it was.
void EntrySelectRange(int index, const char* pszValue);

// Reads the file into g_rcInfo and g_tapelist; its lines may end in a newline or in a carriage
// return and a newline. False when it cannot be opened or read (not a regular file, too large),
// or its path is too long, with "<path>: <reason>" in *err.
bool LoadFuncFile(const char* pszPath, std::string* err);
// Reads a function-definition file's text into g_rcInfo and g_tapelist, as LoadFuncFile.
void LoadFuncText(std::string text);
