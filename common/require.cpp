/*
 * Prints the failed expression and its place to stderr, then ends the process through abort.
 */
#include "require.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

void RequireFailed(const char* expression, const char* file, int line, const char* function) {
  fprintf(stderr, "%s: %s:%d: %s: Assertion `%s' failed.\n", program_invocation_short_name, file,
          line, function, expression);
  abort();
}
