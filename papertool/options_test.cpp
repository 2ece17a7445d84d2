#include "options.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

bool Read(const std::vector<std::string>& args, CommandLine& command) {
  return ReadOptions(args, command);
}

TEST(ReadOptions, ValueLimitsAndRefusals) {
  struct Case {
    std::vector<std::string> args;
    bool accepted;
  } cases[] = {
      {{"-n", std::string(80, 'a')}, true},
      {{"-n", std::string(81, 'a')}, false},  // more than a queue's page size holds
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
      // One number to strtol and another to strtod: refused in every numeric option.
      {{"-w", "1e1"}, false},
      {{"-w", "30E-1"}, false},
      {{"-h", "0x1E"}, false},
      {{"-l", "1e+1"}, false},
      {{"-e", "1e1"}, false},
      {{"-S", "0x1"}, false},
      {{"-w", "30e"}, true},  // no exponent: both read 30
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

// Names that would break the driver files or that no queue holds: refused with the reason.
TEST(ReadOptions, NamesThatBreakTheFilesAreRefusedWithTheReason) {
  struct Case {
    std::string name;
    std::string reason;  // empty: accepted
  } cases[] = {
      {"[CustomTape]", "the section line [CustomTape]"},
      {"x [CustomTape] y", "the section line [CustomTape]"},
      {"[customtape]", ""},
      {"58X1", "the standard media size 58X1"},
      {"76x26", "the standard media size 76x26"},
      {"58X1 wide", ""},
      {"a:b", "a ':'"},
      {"Caf\xE9", "not valid UTF-8"},
      {"Caf\xC3\xA9", ""},
      {"a/b", "\"/\""},
  };
  for (const Case& c : cases) {
    CommandLine command;
    EXPECT_EQ(c.reason.empty(), Read({"-n", c.name}, command)) << c.name;
    EXPECT_NE(std::string::npos, command.refusal.find(c.reason))
        << c.name << ": " << command.refusal;
    // The removal of such a name, which an older run may have added, stays possible.
    CommandLine removal;
    EXPECT_TRUE(Read({"-d", c.name}, removal)) << c.name;
  }
}

TEST(ReadOptions, StoresValuesAndMarks) {
  CommandLine c;
  ASSERT_TRUE(Read({"-Printer", "lp",  "-width", " 30.9mm", "-tx", "2.5", "-h", "10.5x",
                    "-n",       "A",   "-n",     "Shelf",   "-st", "255", "-e", "0",
                    "-l",       "0.5", "-S",     "2",       "-m",  "1",   "-o", "2"},
                   c));
  EXPECT_EQ("lp", c.request.printerName);
  EXPECT_EQ("Shelf", c.request.labelName);
  EXPECT_EQ(30, c.request.widthMm);
  EXPECT_DOUBLE_EQ(30.9, c.geometry.width);
  EXPECT_DOUBLE_EQ(2.5, c.geometry.topMargin);
  EXPECT_EQ(10, c.request.lengthMm);
  EXPECT_DOUBLE_EQ(10.5, c.geometry.length);
  EXPECT_EQ(-1, c.request.st);
  EXPECT_DOUBLE_EQ(0.5, c.geometry.leftMargin);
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

// What the label tool makes of a command line: "usage", "add", or the refusal that its message
// block names.
std::string Outcome(const std::vector<std::string>& args) {
  CommandLine command;
  if (!ReadOptions(args, command))
    return "usage";
  Refusal refusal;
  char range[64];
  switch (Decide(command, refusal)) {
    case Verdict::kUsage:
      return "usage";
    case Verdict::kMarginError:
      snprintf(range, sizeof range, "range %.1f-%.1f", static_cast<double>(refusal.range.lower),
               refusal.range.upper);
      return range;
    case Verdict::kTooShortTape:
      return "minimum 12";
    case Verdict::kTooShortLabel:
      return "minimum 6.4";
    case Verdict::kPastLimit: {
      const LimitNames& names = NamesOf(refusal.breach.value);
      return std::string(names.options) + " " + LimitText(refusal.breach) + names.unit;
    }
    case Verdict::kAdd:
      return "add";
    case Verdict::kRemove:
      return "remove";
  }
  return "?";
}

// Every numeric option at 0, at its limits, one step past them, negative, fractional, far out
// and at a 99-digit number, added to a die-cut label of 50 x 30 mm (a repeated option's last value
// counts).
TEST(Decide, EveryNumericOptionAtAndPastItsLimits) {
  const std::vector<std::string> base = {"-P", "lp", "-n", "a", "-w", "50", "-h", "30", "-S", "1"};
  const std::string huge = "1" + std::string(98, '0');
  const std::string width = "Width [-w] must be less than 256mm";
  const std::string length = "Length [-h] must be at most 8199mm";
  const std::string pitch = "Length [-h] + Gap [-g] must be at most 8199mm";
  const std::string gap = "Gap [-g] must be at most 8199mm";
  const std::string leftRight = "Left Margin [-l] + Right Margin [-r] must be less than 50mm";
  const std::string leftRightDot =
      "Left Margin [-l] + Right Margin [-r] must leave at least one dot to print of the 50mm";
  const std::string topBottom = "Top Margin [-t] + Bottom Margin [-b] must be less than 30mm";
  const std::string topBottomDot =
      "Top Margin [-t] + Bottom Margin [-b] must leave at least one dot to print of the 30mm";
  const std::string energy = "Energy Rank [-e] must be at most 255";
  const std::string mark = "Mark [-m] must be at most 8199mm";
  const std::string offset = "Mark Offset [-o] must be at most 8199mm";
  struct Case {
    std::vector<std::string> args;
    std::string outcome;
  } cases[] = {
      {{}, "add"},
      // -w: whole millimetres at least 1; the record holds them in one byte. A label wider
      // than the head needs its margins in range, which these are.
      {{"-w", "0"}, "usage"},
      {{"-w", "0.9"}, "usage"},
      {{"-w", "1"}, "add"},
      {{"-w", "-1"}, "usage"},
      {{"-w", "30.5"}, "add"},
      {{"-w", "255.9", "-l", "76", "-r", "76"}, "add"},
      {{"-w", "256", "-l", "76", "-r", "76"}, width},
      {{"-w", "256"}, width},
      {{"-w", "99999999999"}, width},
      {{"-w", huge}, width},
      // -h: at least 6.4 mm (12 whole mm for tape) and at most 8199 mm, whatever the media.
      {{"-h", "0"}, "usage"},
      {{"-h", "-1"}, "usage"},
      {{"-h", "6.4"}, "add"},
      {{"-h", "6.3"}, "minimum 6.4"},
      {{"-h", "30.5"}, "add"},
      {{"-h", "8199"}, "add"},
      {{"-h", "8199.01"}, length},
      {{"-h", "8199", "-S", "0"}, "add"},
      {{"-h", "8200", "-S", "0"}, length},
      {{"-h", "8200", "-S", "2", "-m", "1", "-o", "1"}, length},
      {{"-h", "70000", "-S", "0"}, length},
      {{"-h", "99999999999"}, length},
      {{"-h", huge}, length},
      // -g: in the label pitch with the length, except for tape and media with marks.
      {{"-g", "0"}, "add"},
      {{"-g", "-0.1"}, "usage"},
      {{"-g", "2.5"}, "add"},
      {{"-g", "8169"}, "add"},
      {{"-g", "8169.01"}, pitch},
      {{"-g", "8199", "-S", "0"}, "add"},
      {{"-g", "8199", "-S", "2", "-m", "1", "-o", "1"}, "add"},
      {{"-g", "8199", "-S", "3"}, pitch},
      {{"-g", "8199.01", "-S", "0"}, gap},
      {{"-g", huge}, gap},
      // -t and -b: together less than the whole millimetres of the length, leaving a dot.
      {{"-t", "0", "-b", "0"}, "add"},
      {{"-t", "-1"}, "usage"},
      {{"-t", "29.8"}, "add"},
      {{"-t", "29.9"}, topBottomDot},
      {{"-t", "30"}, topBottom},
      {{"-t", "40"}, topBottom},
      {{"-t", "15", "-b", "14.8"}, "add"},
      {{"-t", "15", "-b", "15"}, topBottom},
      {{"-b", "29.8"}, "add"},
      {{"-b", "-0.5"}, "usage"},
      {{"-b", "30"}, topBottom},
      {{"-b", huge}, topBottom},
      {{"-h", "30.9", "-t", "30"}, "Top Margin [-t] + Bottom Margin [-b] must be less than 30mm"},
      {{"-h", "12", "-S", "0", "-t", "6", "-b", "6"},
       "Top Margin [-t] + Bottom Margin [-b] must be less than 12mm"},
      // -l and -r: together less than the whole millimetres of the width, leaving a dot.
      {{"-l", "0", "-r", "0"}, "add"},
      {{"-l", "-1"}, "usage"},
      {{"-l", "49.8"}, "add"},
      {{"-l", "49.9"}, leftRightDot},
      {{"-l", "50"}, leftRight},
      {{"-l", "60"}, leftRight},
      {{"-l", "25", "-r", "24.8"}, "add"},
      {{"-l", "25", "-r", "25"}, leftRight},
      {{"-r", "49.8"}, "add"},
      {{"-r", "-2"}, "usage"},
      {{"-r", "50"}, leftRight},
      {{"-r", huge}, leftRight},
      {{"-w", "50.9", "-l", "50"}, leftRight},
      {{"-w", "110", "-l", huge}, "range 2.9-55.0"},
      {{"-w", "110.5", "-l", "55.2", "-r", "55.2"},
       "Left Margin [-l] + Right Margin [-r] must be less than 110mm"},
      // -e: one byte of the record. Integers are read up to the first character that is no
      // digit, so 1.5 is 1.
      {{"-e", "0"}, "add"},
      {{"-e", "255"}, "add"},
      {{"-e", "256"}, energy},
      {{"-e", "-1"}, "usage"},
      {{"-e", "1.5"}, "add"},
      {{"-e", "99999999999"}, energy},
      {{"-e", huge}, energy},
      // -S: any type of at least 0; only 1 and 2 mark the record.
      {{"-S", "0"}, "add"},
      {{"-S", "2", "-m", "0", "-o", "0"}, "add"},
      {{"-S", "-1"}, "usage"},
      {{"-S", "99999999999"}, "add"},
      // -st and -sd: the low byte as a signed byte, at most 2.
      {{"-st", "2", "-sd", "2"}, "add"},
      {{"-st", "3"}, "usage"},
      {{"-sd", "-128"}, "add"},
      {{"-sd", "258"}, "add"},
      {{"-st", huge}, "add"},
      // -m and -o: distances in dots in the record of media with marks.
      {{"-m", "0", "-o", "0"}, "add"},
      {{"-m", "-1"}, "usage"},
      {{"-m", "3.5", "-o", "2.25"}, "add"},
      {{"-S", "2", "-m", "8199", "-o", "8199"}, "add"},
      {{"-S", "2", "-m", "8199.01", "-o", "0"}, mark},
      {{"-S", "2", "-m", "0", "-o", "8199.01"}, offset},
      {{"-m", huge}, mark},
      {{"-o", "-1"}, "usage"},
      {{"-o", "99999999999"}, offset},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = base;
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(c.outcome, Outcome(args)) << testing::PrintToString(c.args);
  }
  // A removal takes no geometry into account.
  EXPECT_EQ("remove", Outcome({"-P", "lp", "-d", "a", "-w", huge, "-e", "300", "-l", "60"}));
}

TEST(Decide, MarginRangeOfAWideLabel) {
  Refusal refusal;
  ASSERT_EQ(Verdict::kMarginError,
            Decide(Parsed({"-P", "lp", "-n", "a", "-w", "110", "-h", "30", "-l", "2.9"}), refusal));
  EXPECT_FLOAT_EQ(2.9487686f, refusal.range.lower);
  EXPECT_NEAR(55.0, refusal.range.upper, 1e-5);
}

}  // namespace
