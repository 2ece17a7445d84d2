// The models the print settings tool serves, found by model number in its invocation name.
#pragma once

#include <string_view>

// The model directory name of the first model number (in the table's order) that the
// invocation name contains, or none.
const char* FindModelDir(std::string_view invocationName);
