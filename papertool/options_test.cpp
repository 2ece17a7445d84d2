#include "options.h"

#include <gtest/gtest.h>

namespace {

bool Read(const std::vector<std::string>& args, CommandLine& command) {
  return ReadOptions(args, command);
}

TEST(ReadOptions, ValueLimitsAndRefusals) {
  struct Case {
    std::vector<std::string> args;
    bool accepted;
  } cases[] = {
      {{"-n", std::string(99, 'a')}, true},
      {{"-n", std::string(100, 'a')}, false},
      {{"-d", std::string(100, 'a')}, false},
      {{"-P", std::string(2047, 'p')}, true},
      {{"-P", std::string(2048, 'p')}, false},
      {{"-w", std::string(99, '1')}, true},
      {{"-w", std::string(100, '1')}, false},
      {{"-P", ""}, false},
      {{"-n", "a/b"}, false},
      {{"-d", "a/b"}, true},
      {{"-n", "two\nlines"}, false},
      {{"-n", "cr\r"}, false},
      {{"-d", "tab\there"}, false},
      {{"-n", "with blanks \"and\" quotes"}, true},
      {{"-w", "0.5"}, false},
      {{"-w", "-3"}, false},
      {{"-h", "abc"}, false},
      {{"-w", "1e999"}, false},
      {{"-g", "-0.1"}, false},
      {{"-g", "0"}, true},
      {{"-l", "-1"}, false},
      {{"-e", "-1"}, false},
      {{"-S", "-1"}, false},
      {{"-S", "7"}, true},
      {{"-st", "3"}, false},
      {{"-st", "-1"}, true},
      {{"-sd", "258"}, true},  // low byte 2
      {{"-sd", "259"}, false},
      {{"-m", "-2"}, false},
      {{"-x", "1"}, false},
      {{"-s", "1"}, false},
      {{"P", "lp"}, false},
  };
  for (const Case& c : cases) {
    CommandLine command;
    EXPECT_EQ(c.accepted, Read(c.args, command)) << c.args[0] << " " << c.args[1].substr(0, 20);
  }
}

TEST(ReadOptions, StoresValuesAndMarks) {
  CommandLine c;
  ASSERT_TRUE(Read({"-Printer", "lp",   "-width", " 30.9mm", "-tx", "2.5e0", "-h", "1e1",
                    "-n",       "A",    "-n",     "Shelf",   "-st", "255",   "-e", "0",
                    "-l",       "0x10", "-S",     "2",       "-m",  "1",     "-o", "2"},
                   c));
  EXPECT_EQ("lp", c.request.printerName);
  EXPECT_EQ("Shelf", c.request.labelName);
  EXPECT_EQ(30, c.request.widthMm);
  EXPECT_DOUBLE_EQ(30.9, c.geometry.width);
  EXPECT_DOUBLE_EQ(2.5, c.geometry.topMargin);
  EXPECT_EQ(1, c.request.lengthMm);  // the integer stops at "e"
  EXPECT_DOUBLE_EQ(10, c.geometry.length);
  EXPECT_EQ(-1, c.request.st);
  EXPECT_DOUBLE_EQ(0, c.geometry.leftMargin);  // hexadecimal is not read
  EXPECT_EQ(2, c.request.mediaType);
  EXPECT_TRUE(c.marks.printer && c.marks.add && c.marks.width && c.marks.length && c.marks.energy &&
              c.marks.mark && c.marks.markOffset);
  EXPECT_FALSE(c.marks.remove);
}

CommandLine Parsed(const std::vector<std::string>& args) {
  CommandLine command;
  EXPECT_TRUE(ReadOptions(args, command));
  return command;
}

TEST(Decide, RulesInOrder) {
  using V = Verdict;
  struct Case {
    std::vector<std::string> args;
    Verdict verdict;
  } cases[] = {
      {{"-n", "a", "-w", "30", "-h", "30"}, V::kUsage},  // no printer
      {{"-P", "lp"}, V::kUsage},
      {{"-P", "lp", "-n", "a", "-d", "a", "-w", "30", "-h", "30"}, V::kUsage},
      {{"-P", "lp", "-n", "a", "-w", "30"}, V::kUsage},
      {{"-P", "lp", "-n", "a", "-h", "30"}, V::kUsage},
      {{"-P", "lp", "-n", "a", "-w", "30", "-t", "2"}, V::kTooShortTape},
      {{"-P", "lp", "-d", "a", "-S", "2", "-m", "1"}, V::kUsage},
      {{"-P", "lp", "-n", "a", "-w", "30", "-h", "30", "-S", "2", "-o", "1"}, V::kUsage},
      {{"-P", "lp", "-d", "a", "-S", "2", "-m", "1", "-o", "1"}, V::kRemove},
      {{"-P", "lp", "-d", "a", "-w", "500", "-l", "0"}, V::kRemove},
      {{"-P", "lp", "-n", "a", "-w", "30", "-h", "11.9"}, V::kTooShortTape},
      {{"-P", "lp", "-n", "a", "-w", "30", "-h", "12"}, V::kAdd},
      {{"-P", "lp", "-n", "a", "-w", "30", "-h", "6.4", "-S", "1"}, V::kAdd},
      {{"-P", "lp", "-n", "a", "-w", "30", "-h", "6.3", "-S", "1"}, V::kTooShortLabel},
      {{"-P", "lp", "-n", "a", "-w", "30", "-h", "6.3", "-S", "5"}, V::kTooShortLabel},
      {{"-P", "lp", "-n", "a", "-w", "110", "-h", "30", "-l", "2.9", "-r", "3"}, V::kMarginError},
      {{"-P", "lp", "-n", "a", "-w", "110", "-h", "30", "-l", "3", "-r", "3"}, V::kAdd},
      {{"-P", "lp", "-n", "a", "-w", "110", "-h", "30", "-l", "3", "-r", "55.1"}, V::kMarginError},
      {{"-P", "lp", "-n", "a", "-w", "104.1", "-h", "30"}, V::kAdd},
      // The head width is held in single precision (104.1024628), so this width is no wider.
      {{"-P", "lp", "-n", "a", "-w", "104.102461", "-h", "30"}, V::kAdd},
      {{"-P", "lp", "-n", "a", "-w", "104.1025", "-h", "30"}, V::kMarginError},
      {{"-P", "lp", "-n", "a", "-w", "104.1025", "-h", "5"}, V::kMarginError},
  };
  for (const Case& c : cases) {
    Refusal refusal;
    EXPECT_EQ(static_cast<int>(c.verdict), static_cast<int>(Decide(Parsed(c.args), refusal)))
        << testing::PrintToString(c.args);
  }
}

TEST(Decide, MarginRangeOfAWideLabel) {
  Refusal refusal;
  ASSERT_EQ(Verdict::kMarginError,
            Decide(Parsed({"-P", "lp", "-n", "a", "-w", "110", "-h", "30", "-l", "2.9"}), refusal));
  EXPECT_FLOAT_EQ(2.9487686f, refusal.range.lower);
  EXPECT_NEAR(55.0, refusal.range.upper, 1e-5);
}

}  // namespace
