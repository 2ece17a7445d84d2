/*
 * Reads files whole or line by line and replaces them through a temporary file in the same
 * directory. A replacer goes through Open, Write and then Commit, or through CloseUnsynced and
 * Install when the caller does the syncing. Its tempPath_ is set exactly while there is a
 * temporary file to clean up, which is what Discard and the destructor go by. Failures are passed
 * up as false or -1 with errno, so cleanup on the way takes care not to overwrite it.
 */
#include "file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

UniqueFd OpenForReading(const std::string& path) {
  return UniqueFd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

bool ReadAll(int fd, std::string* content) {
  // Room for a regular file's size at once, so that a large file is not copied each time the
  // string would have grown.
  struct stat status;
  // The extra block lets the last read, which finds the end, fit too: a 100,000-byte file reserves
  // 165,536 bytes, and that read needs exactly these.
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
    content->reserve(content->size() + static_cast<std::size_t>(status.st_size) + kBlockSize);
  for (;;) {
    std::size_t old = content->size();
    content->resize(old + kBlockSize);
    ssize_t got = read(fd, &(*content)[old], kBlockSize);
    // Kept because the resize may change errno before it is tested.
    int error = errno;
    content->resize(old + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got == 0)
      return true;
    if (got < 0 && error != EINTR) {
      errno = error;
      return false;
    }
  }
}

long LineReader::Next(std::string_view* line) {
  std::size_t from = next_;
  for (;;) {
    std::size_t end = text_.find('\n', from);
    // Without a descriptor no more bytes can come, so a last line lacking its newline is handed
    // out as it is.
    if (end != std::string_view::npos || (fd_ < 0 && next_ < text_.size())) {
      end = end == std::string_view::npos ? text_.size() : end + 1;
      *line = text_.substr(next_, end - next_);
      next_ = end;
      return static_cast<long>(line->size());
    }
    if (fd_ < 0)
      return 0;
    // The rest holds no newline: it moves to the front, and the next block goes after it.
    content_.erase(0, next_);
    next_ = 0;
    // The search resumes at the new bytes, so a long line is not scanned again with each block.
    from = content_.size();
    content_.resize(from + kBlockSize);
    ssize_t got;
    do {
      got = read(fd_, &content_[from], kBlockSize);
    } while (got < 0 && errno == EINTR);
    content_.resize(from + static_cast<std::size_t>(got > 0 ? got : 0));
    // The view is taken anew, since the resize may have moved the buffer.
    text_ = content_;
    if (got < 0)
      return -1;
    // From here on the rest is treated as a text in memory. The descriptor stays open, as it
    // belongs to the caller.
    if (got == 0)
      fd_ = -1;
  }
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
  std::string temp = path + std::string(kTempSuffix);
  // A temporary file left by an interrupted run is removed rather than opened, so that whatever
  // stands under that name (a link included) is never written through.
  if (unlink(temp.c_str()) != 0 && errno != ENOENT)
    return false;
  // Created as a plain create would make the file, so that a new file gets what the umask and
  // the directory's default permissions give.
  mode_t createMode = mode_ == ReplacedMode::kAsCreated ? 0666 : 0600;
  fd_ = UniqueFd(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode));
  if (!fd_.valid())
    return false;
  // Set only once the create has succeeded, so that Discard never removes a file this replacer did
  // not make.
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

bool FileReplacer::SetMode() {
  // fchmod is not subject to the umask, unlike the mode given to open.
  if (mode_ == ReplacedMode::kShared)
    return fchmod(fd_.get(), 0666) == 0;
  struct stat old;
  // With no old file, the mode from the create stands.
  if (stat(path_.c_str(), &old) != 0)
    return errno == ENOENT;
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
  // The mode is set before fsync, so that it is made durable along with the content.
  return Flush() && SetMode() && (!sync || fsync(fd_.get()) == 0) && fd_.Close();
}

bool FileReplacer::Install() {
  if (tempPath_.empty() || fd_.valid()) {
    errno = EBADF;
    return false;
  }
  if (rename(tempPath_.c_str(), path_.c_str()) != 0)
    return false;
  // The name is gone after the rename, so the destructor has nothing to remove.
  tempPath_.clear();
  return true;
}

bool SyncDirectory(const std::string& dir) {
  UniqueFd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.valid() && fsync(fd.get()) == 0 && fd.Close();
}
