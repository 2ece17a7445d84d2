#include "model_lock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <utility>

#include "diagnostics.h"
#include "driver_paths.h"
#include "printable_name.h"

namespace {

inline constexpr int kRetryMilliseconds = 20;

// Waits for the lock on `fd`, quietly for the first kLockQuietMilliseconds.
bool Wait(int fd, const std::string& modelDir) {
  for (int waited = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; waited += kRetryMilliseconds) {
    if (errno == EINTR)
      continue;
    if (errno != EWOULDBLOCK)
      return false;
    if (waited >= kLockQuietMilliseconds) {
      std::fprintf(stderr, "%s: waiting for another run on model %s to finish\n",
                   program_invocation_short_name, PrintableName(modelDir).c_str());
      while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
          return false;
      }
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMilliseconds));
  }
  return true;
}

}  // namespace

bool ModelLock::Acquire(const std::string& modelDir, LockPolicy policy, std::string* err) {
  const std::string directory = InfDirPath(modelDir);
  UniqueFd fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) {
    if (policy == LockPolicy::kUnlessMissing && (errno == ENOENT || errno == ENOTDIR))
      return true;
    return FileError(directory, err);
  }
  if (!Wait(fd.get(), modelDir))
    return FileError(directory, err);
  fd_ = std::move(fd);
  return true;
}
