// Read-only questions that the print path asks of a settings record: whether a value lies in a
// "{...}" list of the function-definition file's forms, the inner value of a parameter's
// setting, and its setting as display text. Neither tool calls them: they are the settings
// module's interface to the driver's print filter, kept as that interface is defined, and their
// tests are their only callers here.
#pragma once

#include <cstddef>

#include "param_catalog.h"

// 1 when the value is in the list ("{OFF,ON}" for types 0 and 2, "{1~99,200}" for type 1),
// else 0. The numeric test (type 1) puts terminators into pszList in place of each "," and "~"
// it passes and of the closing "}"; a caller that needs the text again passes a copy.
int IsItemHit(int nType, const char* pszValue, char* pszList);

// The inner value (0..65535) of the selection, or the current number, of the parameter whose
// nParamId is nParamId; -1 when there is none.
int GetPjpInnerValue(int nParamId, const RcInfo* pRcInfo);

// The setting of row `index` as text (display text or decimal number) in pszBuf: 0, or -1 with
// nothing written. A text of length L needs nSize of at least L + 2.
int GetParamItemValue(int index, const RcInfo* pRcInfo, char* pszBuf, int nSize);
