// Serialises the runs of both tools that change one model's driver files: an exclusive
// advisory lock (flock) on the model's inf directory itself, so that no lock file stands among
// the driver files. The lock is held until the ModelLock goes away.
#pragma once

#include <string>

#include "file_io.h"

// What a run does when it cannot take the lock. The one place that says it for every program:
enum class LockPolicy {
  // Goes on without the lock only when the model's inf directory does not exist: then no other
  // run can change the files either, and each file the run opens fails with the tool's own
  // message and exit status. Any other failure ends the run, since going on could write over a
  // concurrent run's change.
  kUnlessMissing,
  // Never goes on without the lock.
  kRequired,
};

// vnprintconf: a missing directory is a settings file that cannot be opened, which its exit
// status 1 and message report.
inline constexpr LockPolicy kPrintConfLock = LockPolicy::kUnlessMissing;
// vnpapertoollpr: a missing directory is a driver file that cannot be replaced, reported as a
// failed addition or removal. (It used to go on after any failure, unlocked; an unreadable
// directory then let two runs interleave.)
inline constexpr LockPolicy kPaperToolLock = LockPolicy::kUnlessMissing;
// vnlabeladm: it reads the whole model before it decides what to change, and a read it could
// not serialise may undo another run's change; a missing directory is its unreadable model.
inline constexpr LockPolicy kLabelAdmLock = LockPolicy::kRequired;

// How long a run waits quietly before it says that it waits.
inline constexpr int kLockQuietMilliseconds = 1000;

class ModelLock {
 public:
  // Waits for the lock on the inf directory of `modelDir`; after kLockQuietMilliseconds it
  // says once on standard error that the run waits for another run on the model. True when the
  // lock is held, or when `policy` lets the run go on without it; false with
  // "<directory>: <reason>" in *err.
  bool Acquire(const std::string& modelDir, LockPolicy policy, std::string* err);

 private:
  UniqueFd fd_;
};
