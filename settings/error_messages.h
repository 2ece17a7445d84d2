// The messages of the settings tool's error codes (param_catalog.h): what its program prints for
// each code, with the text that names the failing option, value or file.
#pragma once

#include <string>

// The message line of `code` (with its line end), the text in place of its "%s" where the code
// takes one; empty for code 0 and codes above 12.
std::string ErrorMessageText(int code, const char* text = nullptr);
