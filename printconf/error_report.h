// The print settings tool's reporters, which its program calls once, at its top: an error code's
// message (error_messages.h) on standard error, and a driver file that failed.
#pragma once

#include <string>

// Prints the code's message to standard error and returns the code.
int VnError(int code, const char* text = nullptr);
// Reports a driver file that cannot be opened, read or written: VnError code 1 naming pszPath,
// then "<program>: <err>", err naming the file that failed (the settings file's temporary file,
// say) and the system's reason. Returns code 1.
int ReportFileFailure(const char* pszPath, const std::string& err);
