// Runs the built programs the way an administrator does: under a per-model invocation name,
// on a scratch copy of the sample model tree named by SORVANE_ROOT.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

struct RunResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

// Directory of the built programs (build/bin).
std::string BinDir();
// The sample model tree in the source tree.
std::string SampleDir();

// Starts program (looked up on the PATH when it holds no "/") with argv (argv[0] is the invocation
// name the program sees), the current environment plus `env` ("NAME=value" entries replace
// same-named variables), and no input.
RunResult Run(const std::string& program, const std::vector<std::string>& argv,
              const std::vector<std::string>& env = {});

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);
// The lines of a text, without their newlines.
std::vector<std::string> SplitLines(const std::string& text);
// Names of the entries of a directory, sorted.
std::vector<std::string> ListDir(const std::string& path);

// A file's content and the identity of its inode, so that a file rewritten with the same bytes
// still shows.
struct FileState {
  std::string content;
  ino_t inode = 0;
  std::int64_t mtimeNs = 0;
  bool operator==(const FileState& o) const {
    return content == o.content && inode == o.inode && mtimeNs == o.mtimeNs;
  }
};
// Every regular file below a directory, by its path.
using FileStates = std::map<std::string, FileState>;
FileStates FileStatesUnder(const std::string& dir);

// A fresh temporary directory, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A temporary directory holding a copy of the sample tree.
class ScratchRoot {
 public:
  ScratchRoot();

  const std::string& path() const { return dir_.path(); }
  // "<root>/<model>/inf/<name>"
  std::string Inf(const std::string& model, const std::string& name) const;
  // "SORVANE_ROOT=<root>", for Run's env.
  std::string Env() const;

 private:
  TempDir dir_;
};
