#include "diagnostics.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(RunReportingExceptions, AnExceptionAtTheTopIsReportedOnceAndEndsTheRun) {
  const std::string program = program_invocation_short_name;
  struct Case {
    int (*body)();
    int status;
    std::string err;
  } cases[] = {
      {[] { return 4; }, 4, ""},
      {[]() -> int { throw std::bad_alloc(); }, 9, program + ": out of memory\n"},
      {[]() -> int { throw std::runtime_error("disk on fire"); }, 9, program + ": disk on fire\n"},
      {[]() -> int { throw 3; }, 9, program + ": stopped by an unexpected failure\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.status, RunReportingExceptions(9, c.body));
    EXPECT_EQ(c.err, testing::internal::GetCapturedStderr());
  }
}

}  // namespace
