// Driver files are read and replaced through plain descriptors, so that every step is one
// system call whose failure is seen. A driver file is never edited in place: its new content
// goes to "<path>.$$$" beside it, is made durable, and is renamed over the old file, so that
// the file is always either wholly old or wholly new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <sys/types.h>

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release();
  void Reset();
  // Closes the descriptor and reports whether the close succeeded (errno set when not).
  bool Close();

 private:
  int fd_ = -1;
};

// Opens a file for reading; an invalid descriptor (errno set) when it cannot be opened.
UniqueFd OpenForReading(const std::string& path);

// Hands out a file line by line, reading it in large blocks.
class LineReader {
 public:
  explicit LineReader(int fd);

  // Puts the next line into `line`: its bytes up to and including the newline, but at most
  // maxBytes of them, so that a longer line comes in several pieces. NUL bytes are kept.
  // Returns the number of bytes, 0 at the end of the file, -1 on a read error (errno set).
  long Next(std::string& line, std::size_t maxBytes);
  // The same piece as Next gives, as a view into the reader's buffer that stays valid until the
  // next call, and the position in the file where it begins. Inline for a whole line already in
  // the buffer: a file of 100,000 lines comes through here.
  long NextPiece(std::string_view* piece, std::uint64_t* position, std::size_t maxBytes) {
    std::size_t available = end_ - begin_;
    std::size_t window = available < maxBytes ? available : maxBytes;
    const char* start = buffer_.data() + begin_;
    if (const char* newline = FindNewline(start, window)) {
      std::size_t take = static_cast<std::size_t>(newline - start) + 1;
      *piece = std::string_view(start, take);
      *position = bufferPosition_ + begin_;
      begin_ += take;
      return static_cast<long>(take);
    }
    return NextPieceFilling(piece, position, maxBytes);
  }
  // Whether `piece`, the last one NextPiece gave, holds a NUL byte. One search of the buffer
  // answers for all the pieces up to the next NUL.
  bool PieceHoldsNul(std::string_view piece) {
    auto begin = static_cast<std::size_t>(piece.data() - buffer_.data());
    if (nul_ == kUnknown || nul_ < begin)
      FindNul(begin);
    return nul_ < begin + piece.size();
  }

 private:
  // Bytes the buffer always holds after the data, so that a search may read whole words.
  static constexpr std::size_t kSlack = 16;

  // The first newline of the `window` bytes at `start`, or null. Lines are short, and a call to
  // memchr costs more than the search: 16 bytes are compared at once, and the last compare may
  // read into the slack.
  static const char* FindNewline(const char* start, std::size_t window) {
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    for (std::size_t at = 0; at < window; at += 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + at));
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
      if (mask != 0) {
        std::size_t found = at + static_cast<std::size_t>(__builtin_ctz(mask));
        return found < window ? start + found : nullptr;
      }
    }
    return nullptr;
#else
    return static_cast<const char*>(memchr(start, '\n', window));
#endif
  }
  bool Fill();
  long NextPieceFilling(std::string_view* piece, std::uint64_t* position, std::size_t maxBytes);
  void FindNul(std::size_t from);

  int fd_;
  std::string buffer_;
  std::uint64_t bufferPosition_ = 0;  // of buffer_[0] in the file
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t blockSize_ = 0;  // chosen at the first read
  bool eof_ = false;
  // The first NUL byte of the buffer at or after where the last search began, end_ when there
  // is none, or kUnknown before a search of the present buffer.
  static constexpr std::size_t kUnknown = ~std::size_t{0};
  std::size_t nul_ = kUnknown;
};

inline constexpr std::string_view kTempSuffix = ".$$$";

// The mode a replaced file ends with.
enum class ReplacedMode {
  kShared,     // 0666 whatever the umask: the driver files, which every user's tools change
  kAsCreated,  // what a plain create-or-truncate gives: an existing file keeps its mode, a new
               // one gets 0666 less the umask
};

// Writes the new content of a file. Until Commit succeeds the old file is untouched; a
// replacer that goes away without a successful Commit removes its temporary file.
class FileReplacer {
 public:
  FileReplacer() = default;
  explicit FileReplacer(ReplacedMode mode) : mode_(mode) {}
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;
  ~FileReplacer();

  // Creates the temporary file afresh (a stale one from an interrupted run is removed first).
  // False with errno set when it cannot be created.
  bool Open(const std::string& path);
  // Buffered; false with errno set when the file cannot take the bytes.
  bool Write(std::string_view bytes);
  // Writes out what is buffered, gives the file its mode, makes it durable, renames it over the
  // old file and makes the rename durable. False with errno set on failure; the old file is
  // then untouched unless the rename itself went through.
  bool Commit();

  const std::string& path() const { return path_; }
  const std::string& tempPath() const { return tempPath_; }

 private:
  bool Flush();
  bool SetMode();
  void Discard();

  ReplacedMode mode_ = ReplacedMode::kShared;
  std::string path_;
  std::string tempPath_;
  UniqueFd fd_;
  std::string pending_;
};

// Writes all of bytes to fd, resuming after short writes. False with errno set on failure.
bool WriteAll(int fd, std::string_view bytes);
