/*
 * Gives the fuzz targets their inputs as files and cuts raw input into pieces. MemoryFile and the
 * scratch directory are set up once and refilled for each input, so every write must replace the
 * old content entirely. Failures to set up or write end in abort, as does a broken promise in
 * Require.
 */
#include "fuzz_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

std::string& ScratchPath() {
  static std::string path;
  return path;
}

// The error_code overload reports file system errors in ec instead of throwing while the process
// exits.
void RemoveScratchDirectory() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchPath(), ec);
}

}  // namespace

MemoryFile::MemoryFile() {
  // The descriptor stays open, as the path below names it and works only while it is.
  fd_ = memfd_create("fuzz-input", MFD_CLOEXEC);
  if (fd_ < 0) {
    perror("memfd_create");
    abort();
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

void MemoryFile::Put(std::string_view bytes) {
  // Cutting to zero first keeps the tail of a longer earlier input from surviving behind a shorter
  // one.
  if (ftruncate(fd_, 0) != 0 ||
      pwrite(fd_, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    perror("memory file");
    abort();
  }
}

const std::string& ScratchDirectory() {
  static const std::string directory = [] {
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/vnfuzz.XXXXXX"
                                                        : "/tmp/vnfuzz.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      perror("mkdtemp");
      abort();
    }
    // Set before atexit on purpose: exit undoes things in reverse order, so this string outlives
    // the handler. The static `directory` is finished later and is destroyed before the handler
    // runs, so the handler cannot use it.
    ScratchPath() = pattern;
    atexit(RemoveScratchDirectory);
    return pattern;
  }();
  return directory;
}

std::string PutScratchFile(const std::string& name, std::string_view bytes) {
  std::string path = ScratchDirectory() + "/" + name;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      close(fd) != 0) {
    perror(path.c_str());
    abort();
  }
  return path;
}

std::string ReadScratchFile(const std::string& path) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  Require(fd >= 0, "a file the reader wrote is readable");
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(got));
  close(fd);
  return text;
}

SplitInput SplitAtNewline(const uint8_t* data, std::size_t size, std::size_t maxHead) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::size_t newline = all.find('\n');
  // Without a newline the count is npos, which takes everything.
  std::string_view head = all.substr(0, newline);
  std::string_view rest = newline == std::string_view::npos ? std::string_view()
                                                            : all.substr(newline + 1);
  // Head bytes beyond maxHead are dropped, not moved to the rest. The rest still points into
  // `data`.
  return {std::string(head.substr(0, maxHead)), rest};
}

std::vector<std::string_view> SplitParts(const uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  // "a\n\f\nb" gives "a\n" and "b"; a break at the very end leaves an empty last part.
  for (std::size_t at; (at = rest.find(kPartBreak)) != std::string_view::npos;) {
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kPartBreak.size());
  }
  parts.push_back(rest);
  return parts;
}

std::vector<double> TakeNumbers(std::string_view& text, std::size_t count) {
  const std::string copy(text);  // strtod reads up to a NUL
  const char* at = copy.c_str();
  std::vector<double> numbers;
  while (numbers.size() < count) {
    char* end = nullptr;
    double value = std::strtod(at, &end);
    if (end == at)
      break;
    numbers.push_back(value);
    at = end;
  }
  // Offsets in the copy match those in `text`. From "1 2 x" with count 3, two numbers are taken
  // and " x" remains.
  text.remove_prefix(static_cast<std::size_t>(at - copy.c_str()));
  return numbers;
}

void Require(bool condition, const char* what) {
  if (!condition) {
    fprintf(stderr, "broken promise: %s\n", what);
    abort();
  }
}
