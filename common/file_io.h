// Driver files are read and replaced through plain descriptors, so that every step is one
// system call whose failure is seen. Only regular files are read, and none larger than
// kMaxReadSize: a FIFO, a device or a sparse giant would otherwise hang a run or exhaust its
// memory. A driver file is never edited in place: its new content goes to "<path>.$$$" beside
// it, is made durable, and is renamed over the old file, so that the file is always either
// wholly old or wholly new, with the mode, owner and group it had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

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

// The most that one read of a file or document takes: far above any driver file, PPD or format
// file in use, far below what would exhaust a print server's memory.
inline constexpr std::size_t kMaxReadSize = 64 * 1024 * 1024;

// Opens a regular file of at most kMaxReadSize bytes for reading, without waiting on a FIFO or
// taking a terminal. An invalid descriptor when it cannot be opened or is something else: errno
// set (EISDIR for a directory, EINVAL for anything else that is not a regular file, EFBIG for a
// file too large) and, when `err` is given, "<path>: <reason>" in *err.
UniqueFd OpenForReading(const std::string& path, std::string* err = nullptr);

// Reads what the descriptor gives, up to its end (for a regular file, once as many bytes as its
// size came), into `content` (appended). False with errno set on a read error, EFBIG once more
// than kMaxReadSize bytes came.
bool ReadAll(int fd, std::string* content);

// Leaves "<name>: <reason>" for a failed read in *err, the limit named for EFBIG; returns false.
bool ReadError(std::string_view name, std::string* err);

// The whole of the regular file at `path` into *content (replaced): the one way a file is read
// whole. False with the file and the reason in *err (errno set).
bool ReadRegularFile(const std::string& path, std::string* content, std::string* err);

// Hands out the lines of a text in memory (a file read whole by ReadRegularFile): each whole, of
// any length, with its newline when it has one and every byte it holds (NUL bytes included).
class LineReader {
 public:
  // Over `text`, which must outlive the reader.
  explicit LineReader(std::string_view text) : text_(text) {}

  // Puts the next line into `line`, as a copy or as a view into the text. Returns its byte
  // count, 0 after the last line.
  long Next(std::string& line);
  long Next(std::string_view* line);

 private:
  std::string_view text_;
  std::size_t next_ = 0;
};

inline constexpr std::string_view kTempSuffix = ".$$$";

// Replaces the file at `path` with `bytes` through a FileReplacer, the one way a whole file is
// written. False with errno set and one line in *err that names what failed and says where the
// file stands: "<failed>: <reason> (the file is as it was)" before the rename, and, when only
// making the rename durable failed, that the new file is in place but may not survive a power
// loss.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* err);

// Writes the new content of a file. Until Commit (or Install) succeeds the old file is
// untouched; a replacer that goes away before then removes its temporary file. The new file
// gets the mode, owner and group of the one it replaces (a user other than root, who cannot give
// a file away, becomes its owner; a group that cannot be kept fails the replacement with EPERM);
// a file that was not there gets what a plain create gives (0666 less the umask).
class FileReplacer {
 public:
  FileReplacer() = default;
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;
  ~FileReplacer();

  // Creates the temporary file afresh (a stale one from an interrupted run is removed first).
  // False with errno set when it cannot be created.
  bool Open(const std::string& path);
  // Buffered; false with errno set when the file cannot take the bytes.
  bool Write(std::string_view bytes);
  // Writes out what is buffered, gives the file the old one's mode and owners, makes it durable,
  // renames it over the old file and makes the rename durable. False with errno set on failure;
  // the old file is then untouched unless the rename itself went through (`installed()`).
  bool Commit();
  // Commit in parts, for a run that makes many new files durable in one step rather than one
  // by one: CloseUnsynced writes out what is buffered, gives the file the old one's mode and
  // owners and closes it;
  // the caller makes it durable; Install renames it over the old file, and the caller makes the
  // rename durable (SyncDirectory). False with errno set on failure.
  bool CloseUnsynced();
  bool Install();

  // Removes the temporary file, leaving the old file as it is. False with errno set when the
  // temporary file cannot be removed.
  bool Discard();

  const std::string& path() const { return path_; }
  const std::string& tempPath() const { return tempPath_; }
  // Whether the new file stands under the file's name.
  bool installed() const { return installed_; }

 private:
  bool Flush();
  bool KeepModeAndOwners();
  bool Close(bool sync);

  std::string path_;
  std::string tempPath_;
  UniqueFd fd_;
  std::string pending_;
  bool installed_ = false;
};

// Makes the renames into a directory durable. False with errno set.
bool SyncDirectory(const std::string& dir);

// Removes the files (one that is already gone counts as removed) and makes the removals durable,
// one sync of each directory, so that a power cut does not bring a file back. False with the
// file or directory and the reason in *err (errno set).
bool RemoveFilesDurably(const std::vector<std::string>& paths, std::string* err);

// Whether a FileReplacer could make its temporary file beside `path`. An unnamed file is made
// in the directory and dropped, so that nothing is left whatever fails; where the file system
// has no unnamed files, the temporary file itself is made and removed. False with errno set.
bool CanReplace(const std::string& path);

// The directory part of a path ("." for a bare name), which holds the entry a rename changes.
std::string DirectoryOf(const std::string& path);

// Writes all of bytes to fd, resuming after short writes. False with errno set on failure.
bool WriteAll(int fd, std::string_view bytes);
