// Driver files are read and replaced through plain descriptors, so that every step is one
// system call whose failure is seen. A driver file is never edited in place: its new content
// goes to "<path>.$$$" beside it, is made durable, and is renamed over the old file, so that
// the file is always either wholly old or wholly new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Reads the whole of the file open at `fd` into `content` (appended). False (errno set) on a
// read error.
bool ReadAll(int fd, std::string* content);

// Hands out the lines of a file or of a text in memory: each whole, of any length, with its
// newline when it has one and every byte it holds (NUL bytes included).
class LineReader {
 public:
  // Over the file open at `fd`, read in blocks as the lines are asked for.
  explicit LineReader(int fd) : fd_(fd) {}
  // Over `text`, which must outlive the reader.
  explicit LineReader(std::string_view text) : text_(text) {}

  // Puts the next line into `line`, as a copy or as a view (into the text, or for a file into
  // the reader's buffer until the next call). Returns its byte count, 0 after the last line, -1
  // when the file cannot be read (errno set).
  long Next(std::string& line);
  long Next(std::string_view* line);

 private:
  int fd_ = -1;          // until the end of the file
  std::string content_;  // the file's bytes not yet handed out, when reading a file
  std::string_view text_;
  std::size_t next_ = 0;
};

inline constexpr std::string_view kTempSuffix = ".$$$";

// The mode a replaced file ends with.
enum class ReplacedMode {
  kShared,     // 0666 whatever the umask: the driver files, which every user's tools change
  kAsCreated,  // what a plain create-or-truncate gives: an existing file keeps its mode, a new
               // one gets 0666 less the umask
};

// Writes the new content of a file. Until Commit (or Install) succeeds the old file is
// untouched; a replacer that goes away before then removes its temporary file.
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
  // Commit in parts, for a run that makes many new files durable in one step rather than one
  // by one: CloseUnsynced writes out what is buffered, gives the file its mode and closes it;
  // the caller makes it durable; Install renames it over the old file, and the caller makes the
  // rename durable (SyncDirectory). False with errno set on failure.
  bool CloseUnsynced();
  bool Install();

  // Removes the temporary file, leaving the old file as it is. False with errno set when the
  // temporary file cannot be removed.
  bool Discard();

  const std::string& path() const { return path_; }
  const std::string& tempPath() const { return tempPath_; }

 private:
  bool Flush();
  bool SetMode();
  bool Close(bool sync);

  ReplacedMode mode_ = ReplacedMode::kShared;
  std::string path_;
  std::string tempPath_;
  UniqueFd fd_;
  std::string pending_;
};

// Makes the renames into a directory durable. False with errno set.
bool SyncDirectory(const std::string& dir);

// Whether a FileReplacer could make its temporary file beside `path`. An unnamed file is made
// in the directory and dropped, so that nothing is left whatever fails; where the file system
// has no unnamed files, the temporary file itself is made and removed. False with errno set.
bool CanReplace(const std::string& path);

// The directory part of a path ("." for a bare name), which holds the entry a rename changes.
std::string DirectoryOf(const std::string& path);

// Writes all of bytes to fd, resuming after short writes. False with errno set on failure.
bool WriteAll(int fd, std::string_view bytes);
