/*
 * Runs CompanionMain with command lines that must end in a usage error and compares what it writes
 * to stderr. Each one is turned down before ChangeQueuePpd, so the test needs no CUPS server.
 */
#include "companion.h"

#include <gtest/gtest.h>

namespace {

TEST(CompanionMain, QueueNameCupsWouldRefuseGetsOneLine) {
  for (const std::string& queue :
       std::vector<std::string>{"two words", "a/b", "tab\there", std::string(128, 'q')}) {
    // The 128-byte name is one over the limit.
    testing::internal::CaptureStderr();
    EXPECT_EQ(kCompanionUsageError, CompanionMain({"-P", queue, "-d", "x", "-show", "1"}));
    EXPECT_EQ("vnpapertoolcups: \"" + queue +
                  "\" is no queue name: CUPS takes up to 127 printable characters without "
                  "blanks and / \\ ? ' \" #\n",
              testing::internal::GetCapturedStderr());
  }
  // A command line that does not fit still shows the usage.
  testing::internal::CaptureStderr();
  // The -d without a value fails in the parser, before the bad queue name is looked at.
  EXPECT_EQ(kCompanionUsageError, CompanionMain({"-P", "two words", "-d"}));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("\nusage: "));
}

}  // namespace
