/*
 * Runs VnError over a table of codes and texts, and compares both the standard error output and
 * the returned code. Codes 1, 2, 11 and 12 appear with and without a text because they have a
 * message for each.
 */
#include "error_report.h"

#include <gtest/gtest.h>

namespace {

// Codes 3, 5 and 9 get a text to show that it is ignored; 13 and -1 lie just outside the message
// table and must stay silent.
TEST(VnErrorTest, PrintsEachCodesMessageAndReturnsTheCode) {
  struct Case {
    int code;
    const char* text;
    const char* expected;
  } cases[] = {
      {0, "x", ""},
      {1, "/a/b", "Error: /a/b :cannot open file !!\n"},
      {1, nullptr, "Error: cannot open file !!\n"},
      {2, "-Q lp", "Error: -Q lp :invalid option !!\n"},
      {2, nullptr, "Error: invalid option !!\n"},
      {3, "x", "Error: exception handling !!\n"},
      {4, nullptr, "Error: section not found !!\n"},
      {5, "x", "Error: invalid printer name at rc-file !!\n"},
      {6, "p", "Error: p :invalid format found in paperinf !!\n"},
      {7, "p", "Error: p: paper info not found in paperinf !!!!\n"},
      {8, "m", "Error: m: this model is not supported !!\n"},
      {9, "x", "Error: memory allocation failed !!\n"},
      {10, nullptr, "Error: error occurred at print phase !!\n"},
      {11, "-media 58X1", "Error: -media 58X1 :prohibited item is selected !!\n"},
      {11, nullptr, "Error: prohibited item is selected !!\n"},
      {12, "-copy 0", "Error: -copy 0 :out of setting range !!\n"},
      {12, nullptr, "Error: out of setting range !!\n"},
      {13, "x", ""},
      {-1, "x", ""},
  };
  for (const Case& c : cases) {
    // Capturing has to start before the call; fetching the output ends it, so each case sees only
    // its own message.
    testing::internal::CaptureStderr();
    int result = VnError(c.code, c.text);
    // The code is added to a failure to tell which case broke; the loop then goes on.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.code;
    EXPECT_EQ(result, c.code);
  }
}

}  // namespace
