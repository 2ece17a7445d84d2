/*
 * Runs the companion program as a child process and builds the argument lists for adding and
 * removing a label. RunCompanion starts the program, waits for it to end and turns its status into
 * true or false. The two builders supply the arguments after the program name, which RunCompanion
 * puts first itself.
 */
#include "companion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::string TwoDecimals(double value) {
  // The largest double needs 309 digits before the point, so 512 bytes hold any value.
  char text[512];
  snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

bool RunCompanion(const std::string& program, const std::vector<std::string>& args,
                  std::string* err) {
  // The pointers borrow from `program` and `args`, which must stay unchanged until the spawn
  // returns.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // What the tool printed so far comes before anything the companion prints.
  fflush(stdout);
  pid_t pid = 0;
  // The path is used as given, without a search of PATH. The error comes back as the return value,
  // so rc is read here and not errno.
  int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    *err = "cannot run " + program + ": " + strerror(rc);
    return false;
  }
  int status = 0;
  // A signal caught by the tool can interrupt the wait, which then starts again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *err = "cannot run " + program + ": " + strerror(errno);
      return false;
    }
  }
  if (WIFSIGNALED(status)) {
    *err = "cannot run " + program + ": " + strsignal(WTERMSIG(status));
    return false;
  }
  // A nonzero exit leaves *err as it was, unlike a failed start or death by a signal.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> RemoveCompanionArgs(const LabelRequest& request) {
  return {"-P", request.printerName, "-d", request.labelName, "-show", "1"};
}

std::vector<std::string> AddCompanionArgs(const LabelRequest& request,
                                          const LabelGeometry& geometry, const std::string& id) {
  // Width and length go out as whole millimetres and the distances with two decimals: 30 as "30",
  // a gap of 3 as "3.00".
  return {"-P",      request.printerName,
          "-n",      request.labelName,
          "-w",      std::to_string(request.widthMm),
          "-h",      std::to_string(request.lengthMm),
          "-l",      TwoDecimals(geometry.leftMargin),
          "-t",      TwoDecimals(geometry.topMargin),
          "-r",      TwoDecimals(geometry.rightMargin),
          "-b",      TwoDecimals(geometry.bottomMargin),
          "-g",      TwoDecimals(geometry.gap),
          "-S",      std::to_string(request.mediaType),
          "-m",      TwoDecimals(geometry.mark),
          "-o",      TwoDecimals(geometry.markOffset),
          "-specid", id,
          "-show",   "1"};
}
