#include "run_companion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool RunCompanion(const std::string& program, const std::vector<std::string>& args,
                  std::string* err) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // What the tool printed so far comes before anything the companion prints.
  fflush(stdout);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    *err = "cannot run " + program + ": " + strerror(rc);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      *err = "cannot run " + program + ": " + strerror(errno);
      return false;
    }
  }
  if (WIFSIGNALED(status)) {
    // The program ran; what ended it is a signal, not a failure to start it.
    *err = program + " was killed by signal " + std::to_string(WTERMSIG(status));
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
