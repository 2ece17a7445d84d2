/*
 * Opens the directory itself, waits for an exclusive flock on it, and keeps the descriptor only
 * once the lock is held.
 */
#include "model_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <utility>

bool ModelLock::Acquire(const std::string& directory) {
  UniqueFd fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid())
    return false;
  // A signal can interrupt the wait with EINGR's usual form, EINTR, which is no failure, so the
  // wait starts again.
  while (flock(fd.get(), LOCK_EX) != 0) {
    if (errno != EINTR)
      return false;
  }
  fd_ = std::move(fd);
  return true;
}
