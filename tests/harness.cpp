/*
 * Starts a program with its output captured, and gives tests scratch trees and file helpers to
 * check what the program left behind. Run builds the child's environment and arguments, spawns it,
 * drains both output pipes until they close, and only then collects the exit status. ScratchRoot
 * copies the sample tree into a TempDir, whose destructor deletes it, so a test's writes stay out
 * of the source tree. Most helpers report trouble by throwing std::runtime_error or a filesystem
 * exception.
 */
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

std::string BinDir() {
  return SORVANE_BIN_DIR;
}

std::string SampleDir() {
  return SORVANE_SAMPLE_DIR;
}

RunResult Run(const std::string& program, const std::vector<std::string>& argv,
              const std::vector<std::string>& env) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    // Names are compared up to the "=", so an override "A=2" drops an inherited "A=1" but leaves
    // "AB=1" alone.
    bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& over) {
      return over.substr(0, over.find('=')) == name;
    });
    if (!replaced)
      envStrings.push_back(entry);
  }
  envStrings.insert(envStrings.end(), env.begin(), env.end());

  // These arrays only borrow the characters of argv and envStrings, so neither may change before
  // the spawn; both need the closing null pointer.
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : envStrings)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int outPipe[2], errPipe[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copies that dup2 makes on 1
  // and 2 stay open across exec.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write ends, or the reads below would never see end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  if (rc != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    throw std::runtime_error("cannot start " + program);
  }

  RunResult result;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  // Both pipes are drained together, since a child blocked on a full stderr pipe would never
  // finish its stdout.
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0)
        continue;
      char buf[4096];
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(got));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL (9) gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out)
    throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines.
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The link itself is examined, so a dangling symlink counts as existing.
  return fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "sorvane.XXXXXX").string();
  // mkdtemp fills in the X characters in place, so tmpl then holds the real path.
  if (mkdtemp(tmpl.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports failure without throwing, which would end the process
  // in a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

ScratchRoot::ScratchRoot() {
  // dir_ is already built here, so its directory is removed even if the copy throws.
  fs::copy(SampleDir(), path(), fs::copy_options::recursive);
}

std::string ScratchRoot::Inf(const std::string& model, const std::string& name) const {
  return path() + "/" + model + "/inf/" + name;
}

std::string ScratchRoot::Env() const {
  return "SORVANE_ROOT=" + path();
}

FileStates FileStatesUnder(const std::string& dir) {
  FileStates states;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file())
      continue;
    struct stat st {};
    stat(entry.path().c_str(), &st);
    states[entry.path().string()] = {ReadFile(entry.path().string()), st.st_ino,
                                     st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return states;
}
