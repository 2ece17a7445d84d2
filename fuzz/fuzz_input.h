// How the fuzz targets hand an input to a parser that reads a file by its path: the bytes go
// into a memory file (named through /proc/self/fd) or into a scratch directory on a memory file
// system, rewritten for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A memory file whose path a reader can open; holds exactly the last bytes put into it.
class MemoryFile {
 public:
  MemoryFile();
  const std::string& path() const { return path_; }
  void Put(std::string_view bytes);

 private:
  int fd_ = -1;
  std::string path_;
};

// A directory for readers that also write a file beside their input.
const std::string& ScratchDirectory();
// Replaces the file `name` of the scratch directory with `bytes`; returns its path.
std::string PutScratchFile(const std::string& name, std::string_view bytes);
// The whole content of a file that a reader wrote; stops the run when it cannot be read.
std::string ReadScratchFile(const std::string& path);

// Splits the input at its first newline: the text before it (at most maxHead bytes) and the
// rest after it. Without a newline the whole input is the head.
struct SplitInput {
  std::string head;
  std::string_view rest;
};
SplitInput SplitAtNewline(const uint8_t* data, std::size_t size, std::size_t maxHead);

// Stops the run (and so reports the input) when a parser breaks a promise it makes.
void Require(bool condition, const char* what);
