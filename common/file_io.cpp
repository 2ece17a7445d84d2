#include "file_io.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics.h"
#include "printable_name.h"

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  // For "/name" the part before the slash is empty, but the directory is the root.
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

int UniqueFd::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void UniqueFd::Reset() {
  if (fd_ >= 0) {
    // Cleanup often follows a failure whose errno the caller has yet to read.
    int saved = errno;
    close(fd_);
    errno = saved;
    fd_ = -1;
  }
}

bool UniqueFd::Close() {
  // Given up before the close, so that a failed close is not tried again on a number that may by
  // then belong to another file.
  int fd = Release();
  return fd < 0 || close(fd) == 0;
}

UniqueFd OpenForReading(const std::string& path, std::string* err) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever; what is opened is then
  // looked at before a byte is read.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status;
  if (fd.valid() && fstat(fd.get(), &status) != 0)
    fd.Reset();
  if (!fd.valid()) {
    if (err != nullptr)
      FileError(path, err);
    return fd;
  }
  if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) <= kMaxReadSize)
    return fd;
  fd.Reset();
  if (S_ISREG(status.st_mode)) {
    errno = EFBIG;
    if (err != nullptr)
      ReadError(path, err);
    return fd;
  }
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    if (err != nullptr)
      FileError(path, err);
    return fd;
  }
  errno = EINVAL;
  if (err != nullptr)
    *err = path + ": not a regular file";
  return fd;
}

bool ReadAll(int fd, std::string* content) {
  // A regular file is asked for a byte more than its size, into room made for just that, and
  // ends once its size has come: zero-filled blocks beyond the end cost page faults, and a read
  // to find the end a system call. Anything else, a read that came short and a file that grew
  // go on a block at a time to the end.
  struct stat status;
  const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                       static_cast<std::uintmax_t>(status.st_size) <= kMaxReadSize;
  const std::size_t size = regular ? static_cast<std::size_t>(status.st_size) : 0;
  std::size_t want = regular ? size + 1 : kBlockSize;
  const std::size_t start = content->size();
  for (;;) {
    std::size_t old = content->size();
    if (old - start > kMaxReadSize) {
      content->resize(start);
      errno = EFBIG;
      return false;
    }
    content->resize(old + want);
    ssize_t got = read(fd, &(*content)[old], want);
    int error = errno;
    content->resize(old + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got == 0 || (regular && got > 0 && content->size() - start == size))
      return true;
    if (got < 0 && error != EINTR) {
      errno = error;
      return false;
    }
    if (got > 0)
      want = kBlockSize;
  }
}

bool ReadError(std::string_view name, std::string* err) {
  if (errno != EFBIG)
    return FileError(name, err);
  err->assign(PrintableName(name, kPrintablePathLength));
  err->append(": larger than ");
  err->append(std::to_string(kMaxReadSize / (1024 * 1024)));
  err->append(" MiB, more than a file read here may hold");
  return false;
}

bool ReadRegularFile(const std::string& path, std::string* content, std::string* err) {
  content->clear();
  UniqueFd fd = OpenForReading(path, err);
  if (!fd.valid())
    return false;
  if (!ReadAll(fd.get(), content))
    return ReadError(path, err);
  return true;
}

long LineReader::Next(std::string_view* line) {
  if (next_ >= text_.size())
    return 0;
  std::size_t end = text_.find('\n', next_);
  end = end == std::string_view::npos ? text_.size() : end + 1;
  *line = text_.substr(next_, end - next_);
  next_ = end;
  return static_cast<long>(line->size());
}

long LineReader::Next(std::string& line) {
  std::string_view view;
  long got = Next(&view);
  // After 0 or -1 the view is still empty, and so is the line.
  line.assign(view);
  return got;
}

FileReplacer::~FileReplacer() {
  // A failure that made the replacer go keeps its errno.
  int saved = errno;
  Discard();
  errno = saved;
}

bool FileReplacer::Discard() {
  if (tempPath_.empty())
    return true;
  fd_.Reset();
  bool removed = unlink(tempPath_.c_str()) == 0;
  tempPath_.clear();
  return removed;
}

bool FileReplacer::Open(const std::string& path) {
  Discard();
  path_ = path;
  pending_.clear();
  installed_ = false;
  std::string temp = path + std::string(kTempSuffix);
  // A temporary file left by an interrupted run is removed rather than opened, so that whatever
  // stands under that name (a link included) is never written through.
  if (unlink(temp.c_str()) != 0 && errno != ENOENT)
    return false;
  // The replacement of an existing file is readable by its owner only until it has the old
  // file's mode; a new file is created as a plain create would make it, so that it gets what the
  // umask and the directory's default permissions give.
  struct stat old;
  mode_t createMode = stat(path.c_str(), &old) == 0 ? 0600 : 0666;
  fd_ = UniqueFd(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode));
  if (!fd_.valid())
    return false;
  tempPath_ = temp;
  return true;
}

bool CanReplace(const std::string& path) {
  UniqueFd unnamed(open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (unnamed.valid())
    return true;
  // These two mean that the file system or the kernel lacks unnamed files; other errors would stop
  // the real replacement as well.
  if (errno != EOPNOTSUPP && errno != EISDIR)
    return false;
  FileReplacer probe;
  return probe.Open(path) && probe.Discard();
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0)
      return false;
    // Without progress the loop would never end.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool FileReplacer::Flush() {
  bool ok = WriteAll(fd_.get(), pending_);
  pending_.clear();
  return ok;
}

bool FileReplacer::Write(std::string_view bytes) {
  if (!fd_.valid()) {
    errno = EBADF;
    return false;
  }
  // What is buffered goes out first to keep the bytes in order: with 60,000 pending, 10,000 more
  // pass 65,536, so the 60,000 are written and the 10,000 buffered.
  if (pending_.size() + bytes.size() > kBlockSize && !Flush())
    return false;
  if (bytes.size() >= kBlockSize)
    return WriteAll(fd_.get(), bytes);
  pending_.append(bytes);
  return true;
}

bool FileReplacer::KeepModeAndOwners() {
  struct stat old;
  if (stat(path_.c_str(), &old) != 0)
    return errno == ENOENT;
  struct stat now;
  if (fstat(fd_.get(), &now) != 0)
    return false;
  // Only root gives a file away, so another user who may replace the file (one who may write its
  // directory) becomes its owner; but its group, through which others such as the print filter
  // may read it, is kept, or the file is not replaced. The mode comes after, since a change of
  // owner clears set-id bits.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      fchown(fd_.get(), old.st_uid, old.st_gid) != 0 &&
      (errno != EPERM || fchown(fd_.get(), static_cast<uid_t>(-1), old.st_gid) != 0))
    return false;
  return fchmod(fd_.get(), old.st_mode & 07777) == 0;
}

bool FileReplacer::Commit() {
  // The content must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  return Close(true) && Install() && SyncDirectory(DirectoryOf(path_));
}

bool FileReplacer::CloseUnsynced() {
  return Close(false);
}

bool FileReplacer::Close(bool sync) {
  if (!fd_.valid()) {
    errno = EBADF;
    return false;
  }
  return Flush() && KeepModeAndOwners() && (!sync || fsync(fd_.get()) == 0) && fd_.Close();
}

bool FileReplacer::Install() {
  if (tempPath_.empty() || fd_.valid()) {
    errno = EBADF;
    return false;
  }
  if (rename(tempPath_.c_str(), path_.c_str()) != 0)
    return false;
  tempPath_.clear();
  installed_ = true;
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* err) {
  FileReplacer out;
  if (!out.Open(path)) {
    FileError(path + std::string(kTempSuffix), err);
  } else if (!out.Write(bytes) || !out.Commit()) {
    if (out.installed()) {
      FileError(DirectoryOf(path), err);
      err->append(" (" + path + " was replaced, but the change may not survive a power loss)");
      return false;
    }
    FileError(out.tempPath().empty() ? path : out.tempPath(), err);
  } else {
    return true;
  }
  err->append(" (the file is as it was)");
  return false;
}

bool SyncDirectory(const std::string& dir) {
  UniqueFd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.valid() && fsync(fd.get()) == 0 && fd.Close();
}

bool RemoveFilesDurably(const std::vector<std::string>& paths, std::string* err) {
  std::set<std::string> dirs;
  for (const std::string& path : paths) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
      return FileError(path, err);
    // A file already gone may be the removal of a run that stopped before its sync.
    dirs.insert(DirectoryOf(path));
  }
  for (const std::string& dir : dirs) {
    if (!SyncDirectory(dir))
      return FileError(dir, err);
  }
  return true;
}
