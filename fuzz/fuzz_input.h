// How the fuzz targets hand an input to a parser that reads a file by its path: the bytes go
// into a memory file (named through /proc/self/fd) or into a scratch directory on a memory file
// system, rewritten for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Splits the input at every form feed that a newline follows (kPartBreak) into the parts
// between: the contents of several files, which a seed writes one after the other with the break
// on a line of its own (each part then keeps its last newline). Without a break, one part.
inline constexpr std::string_view kPartBreak = "\f\n";
std::vector<std::string_view> SplitParts(const uint8_t* data, std::size_t size);

// The blank-separated numbers at the front of `text`, as strtod reads them ("nan", "-inf" and
// "0x1p99" included), at most `count`; `text` is left at what follows the last one.
std::vector<double> TakeNumbers(std::string_view& text, std::size_t count);

// Stops the run (and so reports the input) when a parser breaks a promise it makes.
void Require(bool condition, const char* what);
