#include "companion.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "cups_queue.h"

namespace {

TEST(CompanionMain, QueueNameCupsWouldRefuseGetsOneLine) {
  const std::string rule =
      "\" is no queue name: CUPS takes up to 127 printable characters without blanks and / \\ ? "
      "' \" #\n";
  struct Case {
    std::string queue;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{{"two words", "two words"},
                                         {"a/b", "a/b"},
                                         {"tab\there", "tab\\x09here"},
                                         {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
                                         {std::string(128, 'q'), std::string(128, 'q')}}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(kCompanionUsageError, CompanionMain({"-P", c.queue, "-d", "x", "-show", "1"}));
    EXPECT_EQ("vnpapertoolcups: \"" + c.shown + rule, testing::internal::GetCapturedStderr());
  }
  // A command line that does not fit still shows the usage.
  testing::internal::CaptureStderr();
  EXPECT_EQ(kCompanionUsageError, CompanionMain({"-P", "two words", "-d"}));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("\nusage: "));
}

TEST(CupsTimeoutSeconds, AWholeNumberOfSecondsElseThirty) {
  struct Case {
    const char* value;  // nullptr: not set
    int seconds;
  } cases[] = {{nullptr, 30},
               {"1", 1},
               {"86400", 86400},
               {"86401", 30},
               {"0", 30},
               {"-5", 30},
               {"1.5", 30},
               {"5s", 30},
               {" 5", 30},
               {"", 30},
               {"99999999999999999999", 30}};
  for (const Case& c : cases) {
    if (c.value == nullptr)
      unsetenv("SORVANE_CUPS_TIMEOUT");
    else
      setenv("SORVANE_CUPS_TIMEOUT", c.value, 1);
    EXPECT_EQ(CupsTimeoutSeconds(), c.seconds) << (c.value ? c.value : "unset");
  }
  unsetenv("SORVANE_CUPS_TIMEOUT");
}

}  // namespace
