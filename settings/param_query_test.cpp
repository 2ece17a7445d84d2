/*
 * Checks the list test and the two settings lookups at their edges. The list cases run from a
 * table through a helper that hands over a fresh copy, and a separate test looks at what is left
 * in the buffer afterwards. The lookup tests change rows of the global settings record through the
 * shared fixture and then query it, so within a test each expectation depends on the row changes
 * above it.
 */
#include "param_query.h"

#include <gtest/gtest.h>

#include <string>

#include "vnfiletool_test_util.h"

namespace {

// The numeric test writes into its list, so each case works on its own copy and the table's
// literals stay intact.
int Hit(int type, const char* value, const std::string& list) {
  std::string copy = list;
  return IsItemHit(type, value, copy.data());
}

TEST(IsItemHitTest, TextAndNumericLists) {
  struct Case {
    int type;
    const char* value;
    const char* list;
    int hit;
  } cases[] = {
      {0, "ON", "{OFF,ON}", 1},
      {0, "on", "{OFF,ON}", 0},
      {0, "OF", "{OFF,ON}", 0},
      {2, "OFF", "x{OFF,ON}y", 1},
      {0, "", "{}", 1},
      {0, "", "{OFF,,ON}", 1},
      {0, "ON", "OFF,ON}", 0},
      {1, "5", "{OFF,ON", 0},
      {0, "ON", "}ON{", 0},
      {0, "ON", "{OFF}ON,x", 0},
      {0, "OFF}ON", "{OFF}ON,x", 1},
      {1, "5", "{1~9}", 1},
      {1, "5", "{9~1}", 1},
      {1, "5", "{3,5}", 1},
      {1, "5", "{6~9}", 0},
      {1, "4", "{4~}", 1},
      {1, "5", "{4~}", 0},
      {1, "3", "{4~}", 0},
      {1, "0", "{~4}", 1},
      {1, "4", "{~4}", 1},
      {1, "5", "{~4}", 0},
      {1, "-1", "{~4}", 0},
      {1, "65537", "{1}", 1},
      {1, "32768", "{-32768~-32760}", 1},
      {1, "abc", "{0}", 1},
      {1, "7", "{1,3~9,20}", 1},
      {1, "21", "{1,3~9,20}", 0},
      {3, "ON", "{OFF,ON}", 0},
      {3, "5", "{1~9}", 0},
      {-1, "ON", "{ON}", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Hit(c.type, c.value, c.list), c.hit) << c.type << " " << c.value << " " << c.list;
  // A writable array, because the parameter is a plain char pointer even where the call returns
  // before reading it.
  char list[] = "{ON}";
  EXPECT_EQ(IsItemHit(0, nullptr, list), 0);
  EXPECT_EQ(IsItemHit(0, "ON", nullptr), 0);
}

TEST(IsItemHitTest, NumericTestTerminatesWhatItPassesAndTextTestDoesNot) {
  char numeric[] = "{1~9}";
  EXPECT_EQ(IsItemHit(1, "0", numeric), 0);
  EXPECT_STREQ(numeric, "{1");
  // Comparing by length shows the bytes behind the first terminator: the "~" and the "}" have
  // become zeros and the 9 is still there. The escape takes three octal digits, so the 9 after it
  // stays a character of its own.
  EXPECT_EQ(std::string(numeric, sizeof numeric - 1), std::string("{1\0009\0", 5));
  char text[] = "{OFF,ON}";
  EXPECT_EQ(IsItemHit(0, "X", text), 0);
  EXPECT_STREQ(text, "{OFF,ON}");
}

using QueryTest = VnFileTest;

TEST_F(QueryTest, InnerValues) {
  Row(kRowMediaSize).nSelect = 6;  // "90X1"
  EXPECT_EQ(GetPjpInnerValue(16, &g_rcInfo), 6);
  Row(kRowMediaSize).nSelect = -1;  // a tape is selected
  EXPECT_EQ(GetPjpInnerValue(16, &g_rcInfo), -1);
  EXPECT_EQ(GetPjpInnerValue(1, &g_rcInfo), -1);
  Row(0).nValue = 3;
  EXPECT_EQ(GetPjpInnerValue(0, &g_rcInfo), 3);
  Row(0).nValue = -2;
  EXPECT_EQ(GetPjpInnerValue(0, &g_rcInfo), 65534);
  // Row 6 carries identifier 5, so the query for 5 gives row 6's value 1 and not row 5's value 0:
  // the search goes by nParamId, not by position.
  Row(5).nSelect = 0;  // Compress
  Row(6).nSelect = 1;  // Vladst, identifier 5
  EXPECT_EQ(GetPjpInnerValue(5, &g_rcInfo), 1);
  EXPECT_EQ(GetPjpInnerValue(6, &g_rcInfo), 0);
  EXPECT_EQ(GetPjpInnerValue(14, &g_rcInfo), -1);
  EXPECT_EQ(GetPjpInnerValue(18, &g_rcInfo), -1);
  EXPECT_EQ(GetPjpInnerValue(-1, &g_rcInfo), -1);
  Row(9).nSelect = 3;  // out of its list
  EXPECT_EQ(GetPjpInnerValue(9, &g_rcInfo), -1);
}

TEST_F(QueryTest, ItemValueTexts) {
  char buf[32];
  // "Error Diffusion" has 15 characters, so 17 is the smallest size accepted, and 16 fails without
  // touching the buffer.
  Row(9).nSelect = 0;
  EXPECT_EQ(GetParamItemValue(9, &g_rcInfo, buf, 17), 0);
  EXPECT_STREQ(buf, "Error Diffusion");
  strcpy(buf, "unchanged");
  EXPECT_EQ(GetParamItemValue(9, &g_rcInfo, buf, 16), -1);
  EXPECT_STREQ(buf, "unchanged");

  EXPECT_EQ(GetParamItemValue(0, &g_rcInfo, buf, sizeof buf), -1);  // 1 outside 0..0
  Row(0).nMin = 1;
  Row(0).nMax = 999;
  EXPECT_EQ(GetParamItemValue(0, &g_rcInfo, buf, 3), 0);
  EXPECT_STREQ(buf, "1");
  EXPECT_EQ(GetParamItemValue(0, &g_rcInfo, buf, 2), -1);
  Row(7).nMin = -5;
  Row(7).nValue = -5;
  EXPECT_EQ(GetParamItemValue(7, &g_rcInfo, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "-5");
  Row(8).nMin = 2;  // min above max
  Row(8).nValue = 1;
  EXPECT_EQ(GetParamItemValue(8, &g_rcInfo, buf, sizeof buf), -1);

  EXPECT_EQ(GetParamItemValue(kRowLanguage, &g_rcInfo, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "LANG_USA");
  Row(kRowMediaSize).nSelect = -1;
  EXPECT_EQ(GetParamItemValue(kRowMediaSize, &g_rcInfo, buf, sizeof buf), -1);
  EXPECT_EQ(GetParamItemValue(kRowResolution, &g_rcInfo, buf, sizeof buf), -1);
  EXPECT_EQ(GetParamItemValue(18, &g_rcInfo, buf, sizeof buf), -1);
  // A negative size passes the nonzero precondition and is then refused as too small.
  EXPECT_EQ(GetParamItemValue(9, &g_rcInfo, buf, -4), -1);
}

// Each death test runs its statement in a child process and looks for the given text in what the
// child writes to stderr.
TEST_F(QueryTest, ItemValuePreconditionsStopTheProcess) {
  char buf[8];
  EXPECT_DEATH(GetParamItemValue(0, nullptr, buf, 8), "pRcInfo");
  EXPECT_DEATH(GetParamItemValue(0, &g_rcInfo, nullptr, 8), "pszBuf");
  EXPECT_DEATH(GetParamItemValue(0, &g_rcInfo, buf, 0), "nSize != 0");
  EXPECT_DEATH(GetPjpInnerValue(0, nullptr), "pRcInfo");
}

}  // namespace
