// The print settings tool's usage listing: the command synopsis, and in the full form every
// option of rows 3 to 16 with its values (or range) and the custom label formats as media sizes.
#pragma once

#include <cstdio>

#include "param_catalog.h"

// Without a printer name the placeholder "[printer name]" stands in the synopsis. Returns 0.
int VnCaption(const char* pszInvocation, FILE* out, const char* pszPrinter, const RcInfo* pRcInfo,
              int shortForm);
