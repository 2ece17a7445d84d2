#include "file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// The directory part of a path, for making a rename durable.
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

}  // namespace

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
    int saved = errno;
    close(fd_);
    errno = saved;
    fd_ = -1;
  }
}

bool UniqueFd::Close() {
  int fd = Release();
  return fd < 0 || close(fd) == 0;
}

UniqueFd OpenForReading(const std::string& path) {
  return UniqueFd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

LineReader::LineReader(int fd) : fd_(fd) {}

bool LineReader::Fill() {
  // The unread rest (shorter than one piece) moves to the front; the buffer keeps its size, so
  // its bytes are cleared once per reader, not once per block.
  if (begin_ > 0) {
    memmove(&buffer_[0], buffer_.data() + begin_, end_ - begin_);
    bufferPosition_ += begin_;
    end_ -= begin_;
    begin_ = 0;
  }
  nul_ = kUnknown;
  // A file smaller than a block (a settings file) is read in one block of its size: the pages
  // of a 64 KiB buffer would cost more than the reading.
  if (blockSize_ == 0) {
    struct stat info;
    blockSize_ = kBlockSize;
    if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<std::uint64_t>(info.st_size) < kBlockSize)
      blockSize_ = static_cast<std::size_t>(info.st_size) + 1;
  }
  // Room for the rest of a long line comes with the first block, so that the buffer is allocated
  // and cleared once.
  constexpr std::size_t kRoomForRest = 4096;
  if (buffer_.size() < end_ + blockSize_ + kSlack)
    buffer_.resize(end_ + blockSize_ + kRoomForRest);
  for (;;) {
    ssize_t got = read(fd_, &buffer_[end_], blockSize_);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return false;
    if (got == 0)
      eof_ = true;
    // A block that came full belongs to a file larger than it was.
    if (static_cast<std::size_t>(got) == blockSize_)
      blockSize_ = kBlockSize;
    end_ += static_cast<std::size_t>(got);
    return true;
  }
}

long LineReader::Next(std::string& line, std::size_t maxBytes) {
  std::string_view piece;
  std::uint64_t position = 0;
  long got = NextPiece(&piece, &position, maxBytes);
  line.assign(piece);
  return got;
}

long LineReader::NextPieceFilling(std::string_view* piece, std::uint64_t* position,
                                  std::size_t maxBytes) {
  *piece = std::string_view();
  for (;;) {
    std::size_t available = end_ - begin_;
    std::size_t window = available < maxBytes ? available : maxBytes;
    const char* start = buffer_.data() + begin_;
    const void* newline = window > 0 ? memchr(start, '\n', window) : nullptr;
    std::size_t take = 0;
    if (newline != nullptr)
      take = static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1;
    else if (window == maxBytes || (eof_ && window > 0))
      take = window;
    if (take > 0) {
      *piece = std::string_view(start, take);
      *position = bufferPosition_ + begin_;
      begin_ += take;
      return static_cast<long>(take);
    }
    if (eof_)
      return 0;
    if (!Fill())
      return -1;
  }
}

void LineReader::FindNul(std::size_t from) {
  const void* nul = memchr(buffer_.data() + from, '\0', end_ - from);
  nul_ = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_.data())
                        : end_;
}

FileReplacer::~FileReplacer() {
  Discard();
}

void FileReplacer::Discard() {
  if (tempPath_.empty())
    return;
  int saved = errno;
  fd_.Reset();
  unlink(tempPath_.c_str());
  tempPath_.clear();
  errno = saved;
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
  tempPath_ = temp;
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0)
      return false;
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
  if (pending_.size() + bytes.size() > kBlockSize && !Flush())
    return false;
  if (bytes.size() >= kBlockSize)
    return WriteAll(fd_.get(), bytes);
  pending_.append(bytes);
  return true;
}

bool FileReplacer::SetMode() {
  if (mode_ == ReplacedMode::kShared)
    return fchmod(fd_.get(), 0666) == 0;
  struct stat old;
  if (stat(path_.c_str(), &old) != 0)
    return errno == ENOENT;
  return fchmod(fd_.get(), old.st_mode & 07777) == 0;
}

bool FileReplacer::Commit() {
  if (!fd_.valid()) {
    errno = EBADF;
    return false;
  }
  if (!Flush() || !SetMode() || fsync(fd_.get()) != 0 || !fd_.Close())
    return false;
  if (rename(tempPath_.c_str(), path_.c_str()) != 0)
    return false;
  tempPath_.clear();
  UniqueFd dir(open(DirectoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.valid() && fsync(dir.get()) == 0 && dir.Close();
}
