// Applies the option/value pairs of the print settings tool's command line to g_rcInfo, each held
// to the settings rules (setting_rules.h) that vnlabeladm holds a declared value to.
#pragma once

#include <string>

// Applies the pairs at positions 3 and 4, 5 and 6, ... of argv. 0 when every pair was taken;
// otherwise the error code, with the failing option and value ("<option> <value>") in
// *failedPair.
int ApplyCommandParameters(int argc, char* const argv[], std::string* failedPair);
