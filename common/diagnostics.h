// Diagnostics shared by both tools: the trace hook that marks which module and phase a run is
// in, the debug-message sink that discards messages, the log writer that can take the sink's
// place, and the line that names a file and the system's reason when a file operation fails.
#pragma once

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

void VnPrint(const char* module, const char* function);

int Debug_dummy(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends to the debug log, opened on first use and kept in logfp. A log that cannot be opened
// or written ends the process with status 1.
int Debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline constexpr const char* kDebugLogPath = "/tmp/vninkjet_lprng_debuglog.txt";
extern FILE* logfp;

// Opens a debug log for appending. A symbolic link is never followed (the log lives in a
// directory that everybody can write), and a new log is readable by its owner only.
FILE* OpenDebugLog(const char* path);

// Debug messages go to the sink; a build with SORVANE_DEBUG_LOG sends them to the log instead.
#ifdef SORVANE_DEBUG_LOG
#define VN_DEBUG Debug_printf
#else
#define VN_DEBUG Debug_dummy
#endif

// "<program>: <what>" on standard error: how a program reports a failure, once, at its top.
void ReportError(std::string_view what);
// Leaves "<path>: <reason>" (the path escaped, printable_name.h) for the current errno in *err,
// and errno as it was; returns false, the status of a library function that fails so
// (`return FileError(path, err);`).
bool FileError(std::string_view path, std::string* err);

// Runs a program's body so that no run ends in an uncaught exception: memory that runs out, or
// any other exception that reaches the top, is reported once (ReportError) and ends the run with
// `failure`.
template <typename Body>
int RunReportingExceptions(int failure, Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    ReportError("out of memory");
  } catch (const std::exception& e) {
    ReportError(e.what());
  } catch (...) {
    ReportError("stopped by an unexpected failure");
  }
  return failure;
}
