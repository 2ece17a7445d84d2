// Serialises the runs of both tools that change one model's driver files: an exclusive
// advisory lock (flock) on the model's inf directory itself, so that no lock file stands among
// the driver files. The lock is held until the ModelLock goes away.
#pragma once

#include <string>

#include "file_io.h"

class ModelLock {
 public:
  // Waits for the lock on the directory. False with errno set on failure (ENOENT when the
  // directory does not exist).
  bool Acquire(const std::string& directory);

 private:
  UniqueFd fd_;
};
