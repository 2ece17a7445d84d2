#include "companion.h"

#include <gtest/gtest.h>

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
                                         {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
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

}  // namespace
