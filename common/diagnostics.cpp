#include "diagnostics.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "printable_name.h"

FILE* logfp = nullptr;

void VnPrint(const char*, const char*) {}

int Debug_dummy(const char*, ...) {
  return 0;
}

FILE* OpenDebugLog(const char* path) {
  int fd = open(path, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return nullptr;
  FILE* file = fdopen(fd, "a+");
  // fdopen takes the descriptor over only when it succeeds.
  if (file == nullptr)
    close(fd);
  return file;
}

int Debug_printf(const char* format, ...) {
  if (logfp == nullptr) {
    logfp = OpenDebugLog(kDebugLogPath);
    if (logfp == nullptr) {
      printf("\n!!! log file open error.!!! [%s]\n", kDebugLogPath);
      exit(1);
    }
  }
  va_list args;
  va_start(args, format);
  int written = vfprintf(logfp, format, args);
  va_end(args);
  // Flushed after each message, so that a later crash loses none and a full disk is noticed here.
  if (written < 0 || fflush(logfp) != 0) {
    printf("\n!!! log file write error.!!! [%s]\n", kDebugLogPath);
    exit(1);
  }
  return written;
}

bool FileError(std::string_view path, std::string* err) {
  int error = errno;
  // A path holds names read from directories and given on command lines.
  err->assign(PrintableName(path, kPrintablePathLength));
  err->append(": ");
  err->append(strerror(error));
  errno = error;
  return false;
}

void ReportError(std::string_view what) {
  // A view need not end in a NUL, hence the explicit length.
  fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(what.size()),
          what.data());
}
