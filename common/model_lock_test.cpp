#include "model_lock.h"

#include <gtest/gtest.h>

#include "scratch_files.h"

namespace {

// What each policy does when the model's inf directory cannot be locked.
TEST(ModelLock, GoesOnWithoutTheDirectoryOnlyWhereThePolicySays) {
  TempDir dir;
  ScopedInstallRoot root(dir.path());
  PutFile(dir / "lm7100d/inf/vnlm7100drc", "");
  PutFile(dir / "lm7300d", "a file where the model's directory should be");
  struct Case {
    const char* model;
    LockPolicy policy;
    bool goesOn;
    std::string err;
  } cases[] = {
      {"lm7100d", LockPolicy::kUnlessMissing, true, ""},
      {"lm7100d", LockPolicy::kRequired, true, ""},
      {"lm7120dn", LockPolicy::kUnlessMissing, true, ""},
      {"lm7120dn", LockPolicy::kRequired, false, dir / "lm7120dn/inf: No such file or directory"},
      {"lm7300d", LockPolicy::kUnlessMissing, true, ""},
      {"lm7300d", LockPolicy::kRequired, false, dir / "lm7300d/inf: Not a directory"},
  };
  for (const Case& c : cases) {
    ModelLock lock;
    std::string err;
    EXPECT_EQ(lock.Acquire(c.model, c.policy, &err), c.goesOn) << c.model;
    EXPECT_EQ(err, c.err) << c.model;
  }
}

}  // namespace
