// Applies the option/value pairs of the print settings tool's command line to g_rcInfo, with the
// range and permission checks; a "-media" value that is no standard size may name a tape.
#pragma once

#include <string>

// Applies the pairs at positions 3 and 4, 5 and 6, ... of argv. 0 when every pair was taken;
// otherwise the error code, with the failing option and value ("<option> <value>") in
// *failedPair.
int ApplyCommandParameters(int argc, char* const argv[], std::string* failedPair);
