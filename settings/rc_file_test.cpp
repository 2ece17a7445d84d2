#include "rc_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "vnfiletool_test_util.h"

namespace {

// Written exactly as the writer lays it out, row order included, so that a load followed by a save
// can be compared byte for byte.
const char kExample[] =
    "[lm7100d]\n"
    "Copies=1\n"
    "CutLabel=1\n"
    "CutAtEnd=ON\n"
    "Trimtape=OFF\n"
    "Compress=OFF\n"
    "Vladst=OFF\n"
    "Brightness=0\n"
    "Contrast=0\n"
    "Halftone=ERROR\n"
    "MirrorPrinting=OFF\n"
    "RotatePrinting=OFF\n"
    "Peeler=OFF\n"
    "Quality=SPEED\n"
    "Resolution=203\n"
    "Feed=0\n"
    "MediaSize=VnL0C6401A3F1B2\n"
    "Collate=OFF\n";

class RcFileTest : public VnFileTest {
 protected:
  int Load(const std::string& content) {
    WriteFile(path_, content);
    return LoadRcFile(path_.c_str(), &g_rcInfo, &err_);
  }
  // Saves, and checks that the writer left the reporting to the program.
  bool Save(const std::string& path) {
    // SaveRcFile calls VnPrint as it goes, so an empty capture also shows that those calls stay
    // off stderr here.
    testing::internal::CaptureStderr();
    bool saved = SaveRcFile(path.c_str(), &err_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return saved;
  }

  // Must be declared before path_, whose initializer calls dir_.File.
  TempDir dir_;
  std::string path_ = dir_.File("vnlm7100drc");
  std::string err_;
};

TEST_F(RcFileTest, LoadsTheExampleAndKeepsACustomMedia) {
  ASSERT_EQ(Load(kExample), 0);
  EXPECT_STREQ(g_rcInfo.szModel, "lm7100d");
  EXPECT_EQ(Row(3).nSelect, 1);
  EXPECT_EQ(Row(kRowMediaSize).nSelect, -1);
  EXPECT_STREQ(g_rcInfo.szCustomMedia, "VnL0C6401A3F1B2");
  EXPECT_EQ(Row(0).nValue, 1);
}

// A name may have 31 characters, which with the terminator fill the field; 32 are refused. Blanks
// are erased before the header is read, so "[ my queue ]" gives "myqueue". An empty file loads
// with no header at all, while a parameter or junk ahead of the header fails.
TEST_F(RcFileTest, HeaderRules) {
  struct Case {
    std::string file;
    int result;
    std::string model;
  } cases[] = {
      {"[lm7100d\nCopies=3\n", 0, "lm7100d"},
      {"[lm7100d]extra\n", 0, "lm7100d"},
      {"# comment\n\n[ my queue ]\n", 0, "myqueue"},
      {"[" + std::string(31, 'q') + "]\n", 0, std::string(31, 'q')},
      {"[]\n", 5, ""},
      {"[" + std::string(32, 'q') + "]\n", 5, ""},
      {"Copies=1\n[lm7100d]\n", 5, ""},
      {"[lm7100d]\n[lm7100d]\n", 5, "lm7100d"},
      {"junk\n", 5, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    // Without the reset, a name loaded by one case would still stand in szModel when a later case
    // expects it empty.
    ResetVnFileState();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(c.file), c.result) << c.file;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.file;
    EXPECT_EQ(g_rcInfo.szModel, c.model) << c.file;
  }
}

TEST_F(RcFileTest, ValuesAreLoadedWithoutChecks) {
  // Selections other than 0 are set first, so that a value left unchanged can be told from one
  // reset to the first item.
  Row(3).nSelect = 1;
  Row(kRowLanguage).nSelect = 2;
  ASSERT_EQ(Load("[q]\nCopies=abc\nBrightness = -3\nCutAtEnd=MAYBE\nHalftone=DITHER\n"
                 "Resolution=300\nLanguage=us\nUnknown=1\nno equals\nFeed=70000\n"),
            0);
  EXPECT_EQ(Row(0).nValue, 0);
  EXPECT_EQ(Row(7).nValue, -3);
  EXPECT_EQ(Row(3).nSelect, 1);  // no such value: unchanged
  EXPECT_EQ(Row(9).nSelect, 2);  // not enabled, loaded anyway
  EXPECT_EQ(Row(kRowResolution).nSelect, 0);
  EXPECT_EQ(Row(kRowLanguage).nSelect, 2);
  // 70000 does not fit in 16 bits and wraps to 70000 - 65536 = 4464.
  EXPECT_EQ(Row(15).nValue, 4464);
}

TEST_F(RcFileTest, LongCustomMediaIsCutToItsField) {
  ASSERT_EQ(Load("[q]\nMediaSize=" + std::string(1500, 'V') + "\n"), 0);
  EXPECT_EQ(Row(kRowMediaSize).nSelect, -1);
  EXPECT_EQ(std::string(g_rcInfo.szCustomMedia), std::string(511, 'V'));
}

TEST_F(RcFileTest, UnreadableFileLeavesItsPathAndReason) {
  std::string missing = dir_.File("none");
  EXPECT_EQ(LoadRcFile(missing.c_str(), &g_rcInfo, &err_), kErrOpenFile);
  EXPECT_EQ(err_, missing + ": No such file or directory");
  EXPECT_EQ(LoadRcFile(dir_.path().c_str(), &g_rcInfo, &err_), kErrOpenFile);
  EXPECT_EQ(err_, dir_.path() + ": Is a directory");
  // A FIFO is refused, not waited on for a writer.
  std::string fifo = dir_.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(LoadRcFile(fifo.c_str(), &g_rcInfo, &err_), kErrOpenFile);
  EXPECT_EQ(err_, fifo + ": not a regular file");
}

TEST_F(RcFileTest, CrLfLineEndsLoadAsNewlinesAndAreWrittenBackAsNewlines) {
  std::string crlf;
  for (const std::string& line : SplitLines(kExample))
    crlf += line + "\r\n";
  ASSERT_EQ(Load(crlf), 0);
  EXPECT_EQ(std::string(g_rcInfo.szModel), "lm7100d");
  EXPECT_EQ(std::string(g_rcInfo.szCustomMedia), "VnL0C6401A3F1B2");
  add_tape(&g_tapelist, "Shelf labels", "VnL0C6401A3F1B2");
  g_tapelist.nSelect = 0;
  ASSERT_TRUE(Save(path_));
  EXPECT_EQ(ReadFile(path_), kExample);
}

TEST_F(RcFileTest, SaveWritesHeaderAndSeventeenLinesKeepingTheMode) {
  ASSERT_EQ(Load("[myqueue]\nCopies=5\nMediaSize=VnL0C6401A3F1B2\nRotatePrinting=ON\n"), 0);
  add_tape(&g_tapelist, "Shelf labels", "VnL0C6401A3F1B2");
  g_tapelist.nSelect = 0;
  Row(0).nValue = -2;
  chmod(path_.c_str(), 0640);
  mode_t old = umask(077);
  bool saved = Save(path_);
  umask(old);
  ASSERT_TRUE(saved);
  EXPECT_EQ(ReadFile(path_),
            "[myqueue]\nCopies=-2\nCutLabel=0\nCutAtEnd=OFF\nTrimtape=OFF\nCompress=OFF\n"
            "Vladst=OFF\nBrightness=0\nContrast=0\nHalftone=ERROR\nMirrorPrinting=OFF\n"
            "RotatePrinting=ON\nPeeler=OFF\nQuality=SPEED\nResolution=203\nFeed=0\n"
            "MediaSize=VnL0C6401A3F1B2\nCollate=OFF\n");
  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(RcFileTest, SaveRoundTripsTheExample) {
  ASSERT_EQ(Load(kExample), 0);
  add_tape(&g_tapelist, "Shelf labels", "VnL0C6401A3F1B2");
  g_tapelist.nSelect = 0;
  ASSERT_TRUE(Save(path_));
  EXPECT_EQ(ReadFile(path_), kExample);
}

TEST_F(RcFileTest, FailedSaveKeepsTheOldFile) {
  ASSERT_EQ(Load(kExample), 0);
  Row(kRowMediaSize).nSelect = 6;
  // Something that cannot be removed stands under the temporary name.
  std::string temp = path_ + ".$$$";
  ASSERT_EQ(mkdir(temp.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((temp + "/x").c_str(), 0700), 0);
  EXPECT_FALSE(Save(path_));
  EXPECT_EQ(err_, temp + ": Is a directory (the file is as it was)");
  EXPECT_EQ(ReadFile(path_), kExample);
}

TEST_F(RcFileTest, WriteFailureKeepsTheOldFileAndLeavesNoTemporary) {
  ASSERT_EQ(Load(kExample), 0);
  Row(kRowMediaSize).nSelect = 6;
  // Files may grow to 200 bytes only (room for the captured messages): the new content, some
  // 270 bytes, is cut short and then refused with EFBIG.
  sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 200;
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = Save(path_);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(err_, path_ + ".$$$: File too large (the file is as it was)");
  EXPECT_EQ(ReadFile(path_), kExample);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".$$$"));
}

TEST_F(RcFileTest, SaveRefusesPathsWithoutRoomForTheTemporaryName) {
  // The path has 1021 characters, and the four of the temporary suffix bring it to 1025, over the
  // limit.
  std::string path = "/" + std::string(1020, 'p');
  EXPECT_FALSE(Save(path));
  EXPECT_EQ(err_, path + ": File name too long");
}

TEST_F(RcFileTest, SaveRefusesAListRowWithoutSelection) {
  // The header and the rows before row 9 have been handed to the temporary file by the time this
  // row is refused, so its absence below shows that it was cleaned up.
  Row(9).nSelect = -1;
  EXPECT_FALSE(Save(path_));
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_FALSE(std::filesystem::exists(path_ + ".$$$"));
}

}  // namespace
