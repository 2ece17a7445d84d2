#include "companion_args.h"

#include <gtest/gtest.h>

namespace {

TEST(CompanionOptions, ReadsTheLabelToolsAddLine) {
  CompanionOptions options;
  std::string error;
  ASSERT_TRUE(ParseCompanionArgs({"-P",      "lp",
                                  "-n",      "Shelf \"A\" 2",
                                  "-w",      "30",
                                  "-h",      "40",
                                  "-l",      "1.50",
                                  "-t",      "3.00",
                                  "-r",      "1.25",
                                  "-b",      "2.00",
                                  "-g",      "3.00",
                                  "-S",      "1",
                                  "-m",      "4.00",
                                  "-o",      "0.50",
                                  "-specid", "VnL0C6401A3F1B2",
                                  "-show",   "1"},
                                 options, error))
      << error;
  EXPECT_EQ(options.action, CompanionAction::kAdd);
  EXPECT_EQ(options.queue, "lp");
  EXPECT_EQ(options.label.name, "Shelf \"A\" 2");
  EXPECT_EQ(options.label.widthMm, 30);
  EXPECT_EQ(options.label.lengthMm, 40);
  EXPECT_DOUBLE_EQ(options.label.leftMm, 1.5);
  EXPECT_DOUBLE_EQ(options.label.topMm, 3.0);
  EXPECT_DOUBLE_EQ(options.label.rightMm, 1.25);
  EXPECT_DOUBLE_EQ(options.label.bottomMm, 2.0);
  EXPECT_DOUBLE_EQ(options.gapMm, 3.0);
  EXPECT_EQ(options.mediaType, 1);
  EXPECT_DOUBLE_EQ(options.markMm, 4.0);
  EXPECT_DOUBLE_EQ(options.markOffsetMm, 0.5);
  EXPECT_EQ(options.label.id, "VnL0C6401A3F1B2");
  EXPECT_TRUE(options.show);
}

TEST(CompanionOptions, ReadsTheRemoveLine) {
  CompanionOptions options;
  std::string error;
  ASSERT_TRUE(ParseCompanionArgs({"-P", "lp", "-d", "two words", "-show", "1"}, options, error))
      << error;
  EXPECT_EQ(options.action, CompanionAction::kRemove);
  EXPECT_EQ(options.label.name, "two words");
  EXPECT_TRUE(options.show);
}

TEST(CompanionOptions, RefusesLinesThatDoNotFit) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"-d", "x"},                         // no queue
      {"-P", "lp"},                        // neither -d nor -n
      {"-P", "lp", "-d", "x", "-n", "y"},  // both
      {"-P", "lp", "-d"},                  // value missing
      {"-P", "lp", "-d", "x", "-q", "1"},  // unknown option
      {"-P", "lp", "-d", "x", "-show", "2"},
      {"-P", "lp", "-n", "x", "-w", "30", "-h", "30"},                    // no -specid
      {"-P", "lp", "-n", "x", "-h", "30", "-specid", "VnL0C6401A3F1B2"},  // no -w
      {"-P", "lp", "-n", "x", "-w", "3O", "-h", "30", "-specid", "VnL0C6401A3F1B2"},
      {"-P", "lp", "-n", "x", "-w", "30", "-h", "30", "-l", "1.5mm", "-specid", "VnL0C6401A3F1B2"},
      {"-P", "lp", "-n", "x", "-w", "30", "-h", "30", "-t", "nan", "-specid", "VnL0C6401A3F1B2"},
      {"-P", "lp", "-n", "x", "-w", "99999999999", "-h", "30", "-specid", "VnL0C6401A3F1B2"},
  };
  for (const auto& args : bad) {
    CompanionOptions options;
    std::string error;
    EXPECT_FALSE(ParseCompanionArgs(args, options, error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
