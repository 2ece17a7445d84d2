#include "func_file.h"

#include <gtest/gtest.h>

#include <string>

#include "vnfiletool_test_util.h"

namespace {

using namespace std::string_literals;

// The helpers turn a text into a load, and the flags of the media row into one string that a case
// can compare.
class FuncFileTest : public VnFileTest {
 protected:
  // Loads `content` as a function-definition file; returns LoadFuncFile's result.
  bool Load(const std::string& content) {
    std::string path = dir_.File("vnfunc");
    WriteFile(path, content);
    std::string err;
    return LoadFuncFile(path.c_str(), &err);
  }
  // Goes through the row in catalogue order, so the result does not show the order in the file:
  // "{90X1,58X1}" would also give "58X1 90X1 ". Each text is followed by a blank, the last one
  // too.
  std::string EnabledMedia() {
    std::string enabled;
    for (int i = 0; i < Row(kRowMediaSize).nItemCount; ++i) {
      if (Row(kRowMediaSize).nEnable[i] == 1)
        enabled += std::string(Row(kRowMediaSize).ppszCmdItem[i]) + " ";
    }
    return enabled;
  }

  // A member, so that the directory lasts as long as the test that uses it.
  TempDir dir_;
};

TEST_F(FuncFileTest, ReadsTheExampleFile) {
  // The blanks around "=" and after the commas must not matter, although keys and value texts are
  // compared whole.
  ASSERT_TRUE(
      Load("#selection values of the model\n"
           "[SelectionItem]\n"
           "Copies = {\"1~999\"}\n"
           "CutAtEnd = {OFF,ON}\n"
           "Halftone = {ERROR, BINARY, DITHER}\n"
           "MediaSize = {76x26,51x26,58X1,90X1}\n"
           "[CustomTape]\n"
           "VnL0C6401A3F1B2/Shelf labels\n"));
  // Rows go by position: 0 is Copies, 3 CutAtEnd, 4 Trimtape and 9 Halftone.
  EXPECT_EQ(Row(3).nEnable[0], 1);
  EXPECT_EQ(Row(3).nEnable[1], 1);
  EXPECT_EQ(Row(9).nEnable[0] + Row(9).nEnable[1] + Row(9).nEnable[2], 3);
  EXPECT_EQ(EnabledMedia(), "76x26 51x26 58X1 90X1 ");
  EXPECT_EQ(Row(0).nMin, 1);
  EXPECT_EQ(Row(0).nMax, 999);
  EXPECT_EQ(Row(4).nEnable[0], 0);  // not listed, stays disabled
  ASSERT_EQ(TapeCount(g_tapelist), 1);
  EXPECT_EQ(Tape(g_tapelist, 0).name, "Shelf labels");
  EXPECT_EQ(Tape(g_tapelist, 0).id, "VnL0C6401A3F1B2");
}

TEST_F(FuncFileTest, OnlyTheExactSelectionSectionCounts) {
  struct Case {
    const char* file;
    const char* enabled;
  } cases[] = {
      {"[ SelectionItem ]\nMediaSize={58X1}\n", "58X1 "},
      {"[selectionitem]\nMediaSize={58X1}\n", ""},
      {"[SelectionItem]x\nMediaSize={58X1}\n", ""},
      {"MediaSize={58X1}\n[SelectionItem]\n", ""},
      {"[SelectionItem]\n[CustomTape]\nMediaSize={58X1}\n", ""},
      {"[SelectionItem]\n#MediaSize={90X1}\n\n  \nMediaSize={58X1}\n", "58X1 "},
      {"[SelectionItem]\r\nMediaSize={58X1}\r\n", "58X1 "},
      {"[SelectionItem]\rMediaSize={58X1}\n", ""},  // a lone carriage return ends no line
      {"[A]\n[SelectionItem]\nMediaSize={58X1}\n[B]\nMediaSize={90X1}\n[SelectionItem]\n"
       "MediaSize={102X1}\n",
       "58X1 102X1 "},
  };
  for (const Case& c : cases) {
    ResetVnFileState();
    ASSERT_TRUE(Load(c.file));
    EXPECT_EQ(EnabledMedia(), c.enabled) << c.file;
  }
  // A NUL byte ends a line's text: after a section line's "]" it is the line's end, before its
  // "[" it leaves nothing but blanks.
  const struct {
    std::string file;
    const char* enabled;
  } nulCases[] = {
      {"[SelectionItem]\0x\nMediaSize={58X1}\n"s, "58X1 "},
      {" \0[SelectionItem]\nMediaSize={58X1}\n"s, ""},
  };
  for (const auto& c : nulCases) {
    ResetVnFileState();
    ASSERT_TRUE(Load(c.file));
    EXPECT_EQ(EnabledMedia(), c.enabled) << c.file;
  }
}

// A piece counts once a "," or "}" closes it, and the first "}" ends the list, so "{58X1}{90X1}"
// gives 58X1 alone. Empty pieces are passed over. A line without "=" or with an unknown key
// changes nothing, and the load still succeeds.
TEST_F(FuncFileTest, ValueListsEnableOnlyExactCommandTexts) {
  struct Case {
    const char* line;
    const char* enabled;
  } cases[] = {
      {"MediaSize={58X1,90X1", "58X1 "},  // the piece without "," or "}" enables nothing
      {"MediaSize={58X1,90X1}", "58X1 90X1 "},
      {"MediaSize={58x1}", ""},
      {"MediaSize=58X1,90X1}", ""},
      {"MediaSize={,,58X1,,}", "58X1 "},
      {"MediaSize={58X1}{90X1}", "58X1 "},
      {"MediaSize={76x26}\nMediaSize={102x50}", "76x26 102x50 "},  // flags add up
      {"MediaSize", ""},
      {"Colour={ON}", ""},
  };
  for (const Case& c : cases) {
    ResetVnFileState();
    ASSERT_TRUE(Load(std::string("[SelectionItem]\n") + c.line + "\n"));
    EXPECT_EQ(EnabledMedia(), c.enabled) << c.line;
  }
}

// The bounds may come in either order: "999~1" is stored as 1..999. A missing number reads as 0,
// so "~5" gives 0..5. Without the braces, both quotes or the "~", the value is no range.
TEST_F(FuncFileTest, RangesNeedTheQuotedForm) {
  struct Case {
    const char* value;
    int min;
    int max;
  } cases[] = {
      {"{\"999~1\"}", 1, 999},
      {"{\"1~999\"}", 1, 999},
      {"{1~999}", -7, 7},
      {"{\"~5\"}", 0, 5},
      {"{OFF,ON}", -7, 7},
      {"\"1~9\"", -7, 7},
      {"{\"-5~5\"} trailing", -5, 5},
      {"{\"1~9}", -7, 7},
      {"{\"3\"}", -7, 7},
  };
  for (const Case& c : cases) {
    ResetVnFileState();
    // No case in the table has a range of -7..7, so finding it afterwards proves that the row was
    // left alone.
    Row(0).nMin = -7;
    Row(0).nMax = 7;
    ASSERT_TRUE(Load(std::string("[SelectionItem]\nCopies=") + c.value + "\n"));
    EXPECT_EQ(Row(0).nMin, c.min) << c.value;
    EXPECT_EQ(Row(0).nMax, c.max) << c.value;
  }
  // A later range replaces an earlier one; fixed and typeless rows are not touched.
  ResetVnFileState();
  ASSERT_TRUE(
      Load("[SelectionItem]\nFeed={\"1~9\"}\nFeed={\"-3~2\"}\nLanguage={}\n"
           "Resolution={\"1~2\"}\n"));
  EXPECT_EQ(Row(15).nMin, -3);
  EXPECT_EQ(Row(15).nMax, 2);
  // Language starts with its values enabled, so the 1 shows that "{}" did not clear them.
  // Resolution would have an nMax of 2 if its range had been taken.
  EXPECT_EQ(Row(kRowLanguage).nEnable[0], 1);
  EXPECT_EQ(Row(kRowResolution).nMax, 0);
}

TEST_F(FuncFileTest, LabelEntriesCountAnywhere) {
  std::string name32(32, 'n');
  std::string name99(99, 'm');
  ASSERT_TRUE(
      Load("#VnL0C6401A3F1B2/Shelf labels\n"
           "[SelectionItem]\n"
           "VnL200000001111/" +
           name32 +
           "\n"
           "VnL630000002222/" +
           name99 +
           "\n"
           "[CustomTape]\n"
           "VnL0C0000003333/Shelf labels\n"
           "VnL0C0000004444/Other labels\n"));
  // Five entries give four tapes, because the name "Shelf labels" is already taken when the one
  // ending in 3333 arrives. The first entry counts although its line begins with "#". The two
  // digits after "VnL" are the name length in hexadecimal: 0C is 12, 20 is 32 and 63 is 99.
  ASSERT_EQ(TapeCount(g_tapelist), 4);
  EXPECT_EQ(Tape(g_tapelist, 0).id, "VnL0C6401A3F1B2");
  EXPECT_EQ(Tape(g_tapelist, 1).name, name32);
  EXPECT_EQ(Tape(g_tapelist, 2).name, name99);
  EXPECT_EQ(Tape(g_tapelist, 3).name, "Other labels");
}

TEST_F(FuncFileTest, LabelEntriesReadBackAsTheyStand) {
  // Entries one line after another, after a CR, after other text, cut by a NUL, and after
  // more than a thousand bytes of a long line.
  std::string file =
      "VnL0C0000000001/Shelf labels\n"
      "VnL0C0000000002/Crate labels\r\n"
      "VnL0C0000000003/Pallet label trailing text\n"
      "  note VnL0C0000000004/Drawer label\n" +
      std::string("VnL0C0000000005/Tray\0 labels\n", 29) + std::string(1023, 'y') +
      "VnL0C0000000006/Piece labels\n"
      "VnL0C0000000007/Final labels\n";
  ASSERT_TRUE(Load(file));
  const char* names[] = {"Shelf labels", "Crate labels", "Pallet label", "Drawer label",
                         "Tray",         "Piece labels", "Final labels"};
  ASSERT_EQ(TapeCount(g_tapelist), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Tape(g_tapelist, i).name, names[i]);
    EXPECT_EQ(Tape(g_tapelist, i).id, "VnL0C000000000" + std::to_string(i + 1));
    EXPECT_EQ(FindTapeByName(g_tapelist, names[i]), i);
  }
  // Identifiers that promise longer names than their lines hold: each name ends where its line
  // does, before the line end.
  ResetVnFileState();
  ASSERT_TRUE(Load("VnL140000000008/Short\r\nVnL140000000009/Cut\0\r\n"s));
  ASSERT_EQ(TapeCount(g_tapelist), 2);
  EXPECT_EQ(Tape(g_tapelist, 0).name, "Short");
  EXPECT_EQ(Tape(g_tapelist, 1).name, "Cut");
}

// In the last list the text of the line ends at the NUL byte, so 90X1 is never closed and stays
// disabled. The 3000 commas only make empty pieces. The file ends in a bare "VnL" without a
// newline, too short to be an entry.
TEST_F(FuncFileTest, SurvivesHostileLines) {
  std::string file = "[SelectionItem]\n" + std::string(5000, '{') + "\nMediaSize={58X1" +
                     std::string(3000, ',') + "}\n" + "Copies={\"" + std::string(2000, '9') +
                     "~1\"}\n" + std::string("MediaSize={90X1\0,58X1}\n", 23) + "VnL";
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(EnabledMedia(), "58X1 ");
}

// A directory can be opened for reading on Linux and fails only at the first read, so this case
// covers an error that comes after a successful open.
TEST_F(FuncFileTest, UnreadableFileLeavesItsPathAndReason) {
  std::string missing = dir_.File("missing");
  // With the slash this makes 1025 characters, one more than kMaxPathLength.
  std::string tooLong = "/" + std::string(1024, 'p');
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {missing, "No such file or directory"},
      // A read error is no end of file.
      {dir_.path(), "Is a directory"},
      {tooLong, "File name too long"},
  };
  for (const auto& c : cases) {
    std::string err;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadFuncFile(c.path.c_str(), &err));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the program reports, not the reader";
    EXPECT_EQ(err, c.path + ": " + c.reason);
  }
}

}  // namespace
