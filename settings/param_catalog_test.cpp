/*
 * Pins down the catalogue's contents and the results of the functions that search and change it,
 * and then the duplicate handling of add_tape. The expected tables are written out by hand, so a
 * row that is moved, renamed or given another list size shows up here. Tests of the setters look
 * at the stored field as well as the result code, since a refused call may either keep or clear
 * it.
 */
#include "param_catalog.h"

#include <gtest/gtest.h>

#include <string>

#include "vnfiletool_test_util.h"

namespace {

using CatalogTest = VnFileTest;

TEST_F(CatalogTest, RowsCarryTheirKeysOptionsAndValueLists) {
  // Rows 5 and 6 swap their identifiers; every other row's identifier is its position.
  const char* keys[kParamCount] = {
      "Copies", "Language",   "CutLabel",   "CutAtEnd", "Trimtape",       "Compress",
      "Vladst", "Brightness", "Contrast",   "Halftone", "MirrorPrinting", "RotatePrinting",
      "Peeler", "Quality",    "Resolution", "Feed",     "MediaSize",      "Collate"};
  const int counts[kParamCount] = {0, 3, 0, 2, 2, 2, 2, 0, 0, 3, 2, 2, 2, 2, 1, 0, 8, 2};
  for (int k = 0; k < kParamCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(Row(k).pszRcKey, keys[k]);
    EXPECT_EQ(Row(k).nItemCount, counts[k]);
    // Compress at row 5 has identifier 6, and Vladst at row 6 has identifier 5.
    EXPECT_EQ(Row(k).nParamId, k == 5 ? 6 : k == 6 ? 5 : k);
    EXPECT_EQ(Row(k).pszCommand == nullptr, k == kRowLanguage);
  }
  const ParamItem& media = Row(kRowMediaSize);
  const char* cmd[] = {"76x26", "51x26", "102x50", "102x152", "58X1", "76X1", "90X1", "102X1"};
  const char* prm[] = {"76mm x 26mm", "51mm x 26mm", "102mm x 50mm", "102mm x 152mm",
                       "58mm",        "76mm",        "90mm",         "102mm"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_STREQ(media.ppszCmdItem[i], cmd[i]);
    EXPECT_STREQ(media.ppszPrmItem[i], prm[i]);
    EXPECT_EQ(media.pInnerVal[i], i);
  }
  EXPECT_STREQ(Row(1).ppszCmdItem[2], "other");
  EXPECT_EQ(Row(1).pInnerVal[0], 1);
  EXPECT_EQ(Row(1).pInnerVal[2], 0);
  EXPECT_STREQ(Row(5).ppszPrmItem[0], "Immediately after starting to receive data.");
  EXPECT_STREQ(Row(6).ppszPrmItem[1], "V Line adjust ON");
  EXPECT_STREQ(Row(13).ppszPrmItem[1], "Give priority to print quality");
  EXPECT_STREQ(Row(14).ppszPrmItem[0], "Normal(203 x 203 dpi)");
  EXPECT_EQ(Row(0).nValue, 1);
  EXPECT_EQ(Row(0).nSelect, -1);
  EXPECT_EQ(Row(kRowLanguage).nEnable[2], 1);
  EXPECT_EQ(Row(3).nEnable[0], 0);
  EXPECT_EQ(g_rcInfo.nParamCount, 18);
  EXPECT_EQ(g_tapelist.nSelect, -1);
}

TEST_F(CatalogTest, ParamTypes) {
  const int types[kParamCount] = {1, 2, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 3, 1, 0, 0};
  for (int k = 0; k < kParamCount; ++k)
    EXPECT_EQ(GetParamType(k, &g_rcInfo), types[k]) << k;
  EXPECT_EQ(GetParamType(-1, &g_rcInfo), PARAM_TYPE_NONE);
  EXPECT_EQ(GetParamType(18, &g_rcInfo), PARAM_TYPE_NONE);
  // A copy of the record, so that shortening it does not affect g_rcInfo. Row 3 is the first one
  // past the new count, although the catalogue still has it.
  RcInfo shorter = g_rcInfo;
  shorter.nParamCount = 3;
  EXPECT_EQ(GetParamType(3, &shorter), PARAM_TYPE_NONE);
}

// The null record must end the process with a message that contains "pRcInfo"; the death test runs
// the call in a child process.
TEST_F(CatalogTest, ParamTypeNeedsARecord) {
  EXPECT_DEATH(GetParamType(0, nullptr), "pRcInfo");
}

// The cases share one row and run in order, so after a refusal the last column repeats the value
// accepted before it: "0" and "100" still show 99. "abc" reads as 0, which lies below the minimum
// of 1, while "12abc" counts as 12.
TEST_F(CatalogTest, NumericalParamChecksItsRangeWhenAsked) {
  // Initial range 0..0.
  EXPECT_EQ(SetNumericalParam(7, "0", &g_rcInfo, 1), 0);
  EXPECT_EQ(SetNumericalParam(7, "1", &g_rcInfo, 1), -3);
  EXPECT_EQ(Row(7).nValue, 0);

  Row(0).nMin = 1;
  Row(0).nMax = 99;
  struct Case {
    const char* text;
    int result;
    int value;  // nValue afterwards
  } cases[] = {
      {"1", 0, 1},
      {"99", 0, 99},
      {"0", -3, 99},
      {"100", -3, 99},
      {"abc", -3, 99},
      {"12abc", 0, 12},
      {" +7", 0, 7},
      {"-1", -3, 7},
      // Beyond 32 bits: clamped, never wrapped into the range (2^32 + 1 would wrap to 1).
      {"4294967297", -3, 7},
      {"-4294967295", -3, 7},
      {"99999999999999999999999", -3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SetNumericalParam(0, c.text, &g_rcInfo, 1), c.result);
    EXPECT_EQ(Row(0).nValue, c.value);
  }
}

// The 16-bit field wraps: 70000 leaves 4464, and 32768 turns into -32768. 4294967297 is first
// clamped to the largest 32-bit number, whose low 16 bits are all ones, and so it ends as -1.
TEST_F(CatalogTest, NumericalParamWithoutCheckKeepsTheLow16Bits) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"-5", -5}, {"70000", 4464}, {"32768", -32768}, {"abc", 0}, {"4294967297", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(SetNumericalParam(15, c.text, &g_rcInfo, 0), 0) << c.text;
    EXPECT_EQ(Row(15).nValue, c.value) << c.text;
  }
}

// The steps build on each other. The wrong letter case in "58x1" makes it unknown and keeps
// selection 2, the disabled "58X1" clears it to -1, and once flag 4 is set the same text selects
// position 4.
TEST_F(CatalogTest, IndicatedCmdParamNeedsAnEnabledCommandText) {
  Row(kRowMediaSize).nSelect = 2;
  EXPECT_EQ(SetIndicatedCmdParam(kRowMediaSize, "58x1", &g_rcInfo), -1);
  EXPECT_EQ(Row(kRowMediaSize).nSelect, 2);
  EXPECT_EQ(SetIndicatedCmdParam(kRowMediaSize, "58X1", &g_rcInfo), -2);
  EXPECT_EQ(Row(kRowMediaSize).nSelect, -1);
  Row(kRowMediaSize).nEnable[4] = 1;
  EXPECT_EQ(SetIndicatedCmdParam(kRowMediaSize, "58X1", &g_rcInfo), 0);
  EXPECT_EQ(Row(kRowMediaSize).nSelect, 4);
  // Only the flag value 1 enables.
  Row(kRowMediaSize).nEnable[6] = 2;
  EXPECT_EQ(SetIndicatedCmdParam(kRowMediaSize, "90X1", &g_rcInfo), -2);
  // A numeric row has no list values.
  EXPECT_EQ(SetIndicatedCmdParam(0, "1", &g_rcInfo), -1);
}

// Halftone has no enabled value here, so "DITHER" gets in only because the check is off. The
// checked call that follows is refused and also wipes out that selection.
TEST_F(CatalogTest, SelectionParamWithoutCheckIgnoresTheFlags) {
  EXPECT_EQ(SetSelectionParam(9, "DITHER", &g_rcInfo, 0), 0);
  EXPECT_EQ(Row(9).nSelect, 2);
  EXPECT_EQ(SetSelectionParam(9, "BINARY", &g_rcInfo, 1), -2);
  EXPECT_EQ(Row(9).nSelect, -1);
  EXPECT_EQ(SetSelectionParam(9, "dither", &g_rcInfo, 0), -1);
}

TEST_F(CatalogTest, CommandSearchFindsOptionsExactly) {
  EXPECT_EQ(CommandSearch("-media"), 16);
  EXPECT_EQ(CommandSearch("-vladst"), 6);
  EXPECT_EQ(CommandSearch("-compress"), 5);
  EXPECT_EQ(CommandSearch("-copy"), 0);
  EXPECT_EQ(CommandSearch("-Media"), -1);
  // "Language" is the key of a row but no option, and that row has no option text to match.
  EXPECT_EQ(CommandSearch("Language"), -1);
  EXPECT_EQ(CommandSearch("-rcfile"), -1);
  // The search stops at the record's own count, so with 0 rows even a known option is not found.
  g_rcInfo.nParamCount = 0;
  EXPECT_EQ(CommandSearch("-copy"), -1);
}

// add_tape returns the number of tapes after the call, or -1 for a text that is too long. A
// duplicate therefore shows only in a count that did not grow.
TEST_F(CatalogTest, AddTapeRefusesLongTextsAndDuplicates) {
  // A name as long as the label tool allows (99 bytes), an identifier of 15 characters.
  TapeList list;
  std::string name99(99, 'n');
  std::string id15(15, 'i');
  EXPECT_EQ(add_tape(&list, std::string(100, 'n').c_str(), "VnL01"), -1);
  EXPECT_EQ(add_tape(&list, "A", std::string(16, 'i').c_str()), -1);
  EXPECT_EQ(TapeCount(list), 0);
  EXPECT_EQ(add_tape(&list, name99.c_str(), id15.c_str()), 1);
  EXPECT_EQ(add_tape(&list, "B", "VnL01B"), 2);
  EXPECT_EQ(add_tape(&list, "B", "VnL01C"), 2);  // name taken
  EXPECT_EQ(add_tape(&list, "C", "VnL01B"), 2);  // identifier taken
  // Both texts were part of refused calls just before. That they are accepted now shows that a
  // refused tape leaves neither its name nor its identifier behind.
  EXPECT_EQ(add_tape(&list, "C", "VnL01C"), 3);
  ASSERT_EQ(TapeCount(list), 3);
  EXPECT_EQ(Tape(list, 0).name, name99);
  EXPECT_EQ(Tape(list, 0).id, id15);
  EXPECT_EQ(Tape(list, 2).name, "C");
  EXPECT_EQ(Tape(list, 2).id, "VnL01C");
}

TEST_F(CatalogTest, AddTapeFindsDuplicatesAmongManyTapes) {
  // Enough tapes for the duplicate index to grow several times; every earlier tape must still
  // be found by its name and by its identifier afterwards.
  TapeList list;
  constexpr int kTapes = 5000;
  auto name = [](int i) { return "Label " + std::to_string(i); };
  auto id = [](int i) { return "VnL" + std::to_string(i); };
  for (int i = 0; i < kTapes; ++i)
    ASSERT_EQ(add_tape(&list, name(i).c_str(), id(i).c_str()), i + 1);
  // Each call pairs one text already in use with a new one, so the name and the identifier are
  // tested separately. The step of 7 samples the whole list.
  for (int i = 0; i < kTapes; i += 7) {
    EXPECT_EQ(add_tape(&list, name(i).c_str(), "VnLnew"), kTapes) << i;
    EXPECT_EQ(add_tape(&list, "New label", id(i).c_str()), kTapes) << i;
  }
  // The two new texts were refused many times in the loop, each beside a duplicate, and must still
  // be free.
  EXPECT_EQ(add_tape(&list, "New label", "VnLnew"), kTapes + 1);
  ASSERT_EQ(TapeCount(list), kTapes + 1);
  EXPECT_EQ(Tape(list, 1234).name, name(1234));
  EXPECT_EQ(Tape(list, 1234).id, id(1234));
}

}  // namespace
