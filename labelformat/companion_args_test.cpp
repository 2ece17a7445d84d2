#include "companion_args.h"

#include <gtest/gtest.h>

namespace {

TEST(CompanionArgs, ReadsTheLabelToolsAddLine) {
  CompanionCall call;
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
                                 call, &error))
      << error;
  EXPECT_EQ(call.action, CompanionAction::kAdd);
  EXPECT_EQ(call.request.printerName, "lp");
  EXPECT_EQ(call.request.labelName, "Shelf \"A\" 2");
  EXPECT_EQ(call.request.widthMm, 30);
  EXPECT_EQ(call.request.lengthMm, 40);
  EXPECT_DOUBLE_EQ(call.geometry.leftMargin, 1.5);
  EXPECT_DOUBLE_EQ(call.geometry.topMargin, 3.0);
  EXPECT_DOUBLE_EQ(call.geometry.rightMargin, 1.25);
  EXPECT_DOUBLE_EQ(call.geometry.bottomMargin, 2.0);
  EXPECT_DOUBLE_EQ(call.geometry.gap, 3.0);
  EXPECT_EQ(call.request.mediaType, 1);
  EXPECT_DOUBLE_EQ(call.geometry.mark, 4.0);
  EXPECT_DOUBLE_EQ(call.geometry.markOffset, 0.5);
  EXPECT_EQ(call.id, "VnL0C6401A3F1B2");
  EXPECT_TRUE(call.show);
}

TEST(CompanionArgs, ReadsTheRemoveLine) {
  CompanionCall call;
  std::string error;
  ASSERT_TRUE(ParseCompanionArgs({"-P", "lp", "-d", "two words", "-show", "1"}, call, &error))
      << error;
  EXPECT_EQ(call.action, CompanionAction::kRemove);
  EXPECT_EQ(call.request.labelName, "two words");
  EXPECT_TRUE(call.show);
}

// What the label tool writes is what the companion reads: the values as they are, the
// millimetres other than the whole width and length to two decimals, rounded as "%.2f" rounds.
TEST(CompanionArgs, WrittenAndReadBack) {
  CompanionCall add;
  add.action = CompanionAction::kAdd;
  add.request.printerName = "lp";
  add.request.labelName = "It's -d";
  add.request.widthMm = 101;
  add.request.lengthMm = 26;
  add.request.mediaType = kMediaWithMarks;
  LabelGeometry& g = add.geometry;
  g.width = 101.6;
  g.length = 26.4;
  g.leftMargin = 0.125;  // a tie: "%.2f" rounds it to even
  g.topMargin = 3.004;
  g.rightMargin = 2.0049;
  g.bottomMargin = 1.996;
  g.gap = 3;
  g.mark = 4;
  g.markOffset = 1.5;
  add.id = "VnL0C6401A3F1B2";
  add.show = true;
  EXPECT_EQ(CompanionArgs(add), (std::vector<std::string>{"-P",      "lp",
                                                          "-n",      "It's -d",
                                                          "-w",      "101",
                                                          "-h",      "26",
                                                          "-l",      "0.12",
                                                          "-t",      "3.00",
                                                          "-r",      "2.00",
                                                          "-b",      "2.00",
                                                          "-g",      "3.00",
                                                          "-S",      "2",
                                                          "-m",      "4.00",
                                                          "-o",      "1.50",
                                                          "-specid", "VnL0C6401A3F1B2",
                                                          "-show",   "1"}));
  CompanionCall read;
  std::string error;
  ASSERT_TRUE(ParseCompanionArgs(CompanionArgs(add), read, &error)) << error;
  const LabelGeometry sent = CompanionGeometry(add.geometry);
  EXPECT_EQ(read.action, add.action);
  EXPECT_EQ(read.request.printerName, "lp");
  EXPECT_EQ(read.request.labelName, "It's -d");
  EXPECT_EQ(read.request.widthMm, 101);
  EXPECT_EQ(read.request.lengthMm, 26);
  EXPECT_EQ(read.request.mediaType, kMediaWithMarks);
  EXPECT_EQ(read.id, add.id);
  EXPECT_TRUE(read.show);
  for (double LabelGeometry::*value :
       {&LabelGeometry::leftMargin, &LabelGeometry::topMargin, &LabelGeometry::rightMargin,
        &LabelGeometry::bottomMargin, &LabelGeometry::gap, &LabelGeometry::mark,
        &LabelGeometry::markOffset})
    EXPECT_EQ(read.geometry.*value, sent.*value);
  EXPECT_EQ(sent.leftMargin, 0.12);
  EXPECT_EQ(sent.topMargin, 3.0);
  EXPECT_EQ(sent.rightMargin, 2.0);
  EXPECT_EQ(sent.bottomMargin, 2.0);

  CompanionCall remove;
  remove.request = add.request;
  EXPECT_EQ(CompanionArgs(remove),
            (std::vector<std::string>{"-P", "lp", "-d", "It's -d", "-show", "0"}));
  ASSERT_TRUE(ParseCompanionArgs(CompanionArgs(remove), read, &error)) << error;
  EXPECT_EQ(read.action, CompanionAction::kRemove);
  EXPECT_FALSE(read.show);
}

TEST(CompanionArgs, RefusesLinesThatDoNotFit) {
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
    CompanionCall call;
    std::string error;
    EXPECT_FALSE(ParseCompanionArgs(args, call, &error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
