#include "line_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "scratch_files.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> ReadPieces(const std::string& path) {
  const std::string text = GetFile(path);
  LineReader reader{std::string_view(text)};
  std::vector<std::string> pieces;
  std::string line;
  long count;
  while ((count = fread_line_string(line, reader)) > 0) {
    EXPECT_EQ(static_cast<long>(line.size()), count);
    pieces.push_back(line);
  }
  EXPECT_EQ(0, count);
  return pieces;
}

TEST(FreadLineString, KeepsEveryByteOfWholeLines) {
  TempDir dir;
  std::string longLine(30000, 'x');
  // The s suffix builds the string with its full length, which keeps the NUL and the bytes behind
  // it.
  PutFile(dir / "f", "a\nbc\0d\n"s + longLine + "\nlast");
  std::vector<std::string> expected = {"a\n", "bc\0d\n"s, longLine + "\n", "last"};
  EXPECT_EQ(expected, ReadPieces(dir / "f"));
  PutFile(dir / "empty", "");
  EXPECT_TRUE(ReadPieces(dir / "empty").empty());
}

TEST(LineContains, StopsAtTheFirstNul) {
  EXPECT_TRUE(LineContains("MediaSize=VnL0C6401A3F1B2\n", "VnL0C6401A3F1B2"));
  EXPECT_FALSE(LineContains("MediaSize=\0VnL0C6401A3F1B2\n"s, "VnL0C6401A3F1B2"));
  EXPECT_FALSE(LineContains("[customtape]\n", "[CustomTape]"));
}

// Which lines a removal of the format VnL054C01A00000 takes, and what it leaves of them.
TEST(RewrittenContent, ARemovalTakesTheLinesThatAreTheFormats) {
  const std::string id = "VnL054C01A00000";
  const std::string other = "VnL0F4C01A11111";  // a format named "x VnL054C01A00000"
  struct Case {
    std::string line;
    std::string left;
  } cases[] = {
      {id + "/Shelf\n", ""},
      {id + ":\t1.00\t2.00\n", ""},
      {"  " + id + "/Shelf\n", ""},
      {"#" + id + "/Shelf\n", ""},
      {other + "/x " + id + "\n", other + "/x " + id + "\n"},
      {other + "/x " + id + ":\t1\t2\n", other + "/x " + id + ":\t1\t2\n"},
      // Run onto another line by an older addition: the other line stays, with a line end.
      {other + "/x " + id + ":\t1\t2" + id + "/Shelf:\t3\t4\n", other + "/x " + id + ":\t1\t2\n"},
      {"102X1:\t1\t2" + id + ":\t3\t4\n", "102X1:\t1\t2\n"},
      {"[CustomTape]" + id + "/Shelf", "[CustomTape]"},
      {"VnL054C01A00001/Shelf\n", "VnL054C01A00001/Shelf\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.left, RewrittenContent(c.line, {DropLinesOf(id)}, {})) << c.line;

  // A selection is a settings line whose value, read as the settings tool reads it, is the
  // identifier.
  struct Selection {
    std::string line;
    bool replaced;
  } selections[] = {
      {"MediaSize=" + id + "\n", true},   {"MediaSize = VnL054 C01A00000\r\n", true},
      {"#MediaSize=" + id + "\n", true},  {"MediaSize=" + id + "x\n", false},
      {"MediaSize=x" + id + "\n", false}, {id + "\n", false},
  };
  for (const Selection& c : selections)
    EXPECT_EQ(c.replaced ? "MediaSize=90X1\n" : c.line,
              RewrittenContent(c.line, {ReplaceSelectionsOf(id, "MediaSize=90X1\n")}, {}))
        << c.line;
}

class RewriteLineFileTest : public testing::Test {
 protected:
  // Starts from fresh content on each call, so the cases of a table do not build on one another's
  // results.
  std::string Rewrite(const std::string& before, const LineRule& rule,
                      const std::string& appended = {}) {
    PutFile(path_, before);
    std::string err;
    EXPECT_TRUE(rewrite_line_file(path_, rule, appended, &err));
    EXPECT_FALSE(std::filesystem::exists(path_ + ".$$$"));
    return GetFile(path_);
  }

  TempDir dir_;
  std::string path_ = dir_ / "vnlm7100dfunc";
};

TEST_F(RewriteLineFileTest, AppliesEachRuleToEveryMatchingLine) {
  const std::string id = "VnL0C6401A3F1B2";
  const std::string before = "[CustomTape]\n" + id + "/Shelf labels\nkeep\0"s + id + "\n" +
                             "MediaSize=" + id + "\n[CustomTape]";
  struct Case {
    const char* name;
    LineRule rule;
    std::string appended;
    std::string expected;
  } cases[] = {
      {"keep", KeepEveryLine(), "", before},
      {"keep and append after a last line without newline", KeepEveryLine(), "tail\n",
       before + "\ntail\n"},
      {"drop", DropLinesWith(id), "", "[CustomTape]\nkeep\0"s + id + "\n[CustomTape]"},
      {"replace", ReplaceLinesWith(id, "MediaSize=90X1\n"), "",
       "[CustomTape]\nMediaSize=90X1\nkeep\0"s + id + "\nMediaSize=90X1\n[CustomTape]"},
      {"insert after", InsertAfterLinesWith("[CustomTape]", "VnL01/new\n"), "",
       "[CustomTape]\nVnL01/new\n" + id + "/Shelf labels\nkeep\0"s + id + "\nMediaSize=" + id +
           "\n[CustomTape]\nVnL01/new\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Rewrite(before, c.rule, c.appended)) << c.name;
}

TEST_F(RewriteLineFileTest, RulesActOnWholeLinesOfAnyLength) {
  const std::string id = "VnL051E01E3F1B2";
  // The identifier follows 2100 bytes of comment, and below, 2046 bytes stand before a
  // "[CustomTape]", which then spans offsets 2046 to 2057. A reader that cut lines into 2048-byte
  // pieces would split that marker, and a drop would leave the first part of the comment behind.
  const std::string comment = "# " + std::string(2098, 'b');
  const std::string longKept = std::string(5000, 'k') + "\n";
  const std::string before = "[CustomTape]\n" + comment + id + "/Shelf\n" + longKept +
                             std::string(2046, 'c') + "[CustomTape]\n" + comment;
  struct Case {
    const char* name;
    LineRule rule;
    std::string expected;
  } cases[] = {
      {"keep", KeepEveryLine(), before},
      {"drop", DropLinesWith(id),
       "[CustomTape]\n" + longKept + std::string(2046, 'c') + "[CustomTape]\n" + comment},
      {"replace", ReplaceLinesWith(id, "MediaSize=90X1\n"),
       "[CustomTape]\nMediaSize=90X1\n" + longKept + std::string(2046, 'c') + "[CustomTape]\n" +
           comment},
      {"insert after", InsertAfterLinesWith("[CustomTape]", "new\n"),
       "[CustomTape]\nnew\n" + comment + id + "/Shelf\n" + longKept + std::string(2046, 'c') +
           "[CustomTape]\nnew\n" + comment},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Rewrite(before, c.rule)) << c.name;
}

TEST_F(RewriteLineFileTest, EmptyFileAndModeAfterRewrite) {
  // The file keeps its mode, whatever the umask would give a new one.
  mode_t old = umask(077);
  PutFile(path_, "");
  chmod(path_.c_str(), 0644);
  EXPECT_EQ("only\n", Rewrite("", KeepEveryLine(), "only\n"));
  struct stat st {};
  ASSERT_EQ(0, stat(path_.c_str(), &st));
  EXPECT_EQ(0644u, st.st_mode & 0777);
  umask(old);
}

TEST_F(RewriteLineFileTest, FailuresLeaveTheFileAndNoTemporary) {
  std::string err;
  errno = 0;
  // The caller reports the failure, not the rewrite.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(rewrite_line_file(dir_ / "missing", KeepEveryLine(), {}, &err));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(ENOENT, errno);
  // The slash joins the directory to the whole message, which gives the full path, a colon and the
  // system's text for ENOENT.
  EXPECT_EQ(dir_ / "missing: No such file or directory", err);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.$$$"));

  // A directory in the place of the temporary file cannot be replaced by one.
  PutFile(path_, "old\n");
  std::filesystem::create_directory(path_ + ".$$$");
  errno = 0;
  EXPECT_FALSE(rewrite_line_file(path_, DropLinesWith("old"), {}, &err));
  EXPECT_NE(0, errno);
  // The message must begin with the temporary path, since that is the file that could not be made;
  // the original was readable.
  EXPECT_EQ(0u, err.find(path_ + ".$$$: "));
  EXPECT_EQ("old\n", GetFile(path_));
  EXPECT_TRUE(std::filesystem::is_directory(path_ + ".$$$"));

  // A driver file that cannot be read (a directory) is a failure, not an empty file.
  std::string unreadable = dir_ / "unreadable";
  std::filesystem::create_directory(unreadable);
  errno = 0;
  EXPECT_FALSE(rewrite_line_file(unreadable, KeepEveryLine(), "x\n", &err));
  // A directory can be opened for reading, and the read then fails with EISDIR.
  EXPECT_EQ(EISDIR, errno);
  EXPECT_TRUE(std::filesystem::is_directory(unreadable));
  // The rewrite opens its temporary file before it reads the first line, so a read error has to
  // clean that file up.
  EXPECT_FALSE(std::filesystem::exists(unreadable + ".$$$"));
}

// Nothing is renamed until every file is ready: a file whose temporary file cannot be made
// leaves the others as they were, and no temporary file behind; a file that stays as it is is
// not rewritten at all.
TEST(LineFileEdits, NothingIsReplacedUntilEveryFileIsReady) {
  TempDir dir;
  const std::string first = dir / "ImagingArea";
  const std::string second = dir / "PaperDimension";
  const std::string same = dir / "vnlm7100drc";
  PutFile(first, "a\n");
  PutFile(second, "b");
  PutFile(same, "MediaSize=58X1");
  struct stat before {};
  ASSERT_EQ(0, stat(same.c_str(), &before));
  std::filesystem::create_directories(second + ".$$$/held");
  {
    LineFileEdits edits;
    std::string err;
    ASSERT_TRUE(edits.Add(first, {}, "new\n", &err));
    ASSERT_TRUE(edits.Add(second, {}, "new\n", &err));
    EXPECT_FALSE(edits.Ready(&err));
    EXPECT_EQ(0u, err.find(second + ".$$$: ")) << err;
  }
  EXPECT_EQ("a\n", GetFile(first));
  EXPECT_EQ("b", GetFile(second));
  EXPECT_FALSE(std::filesystem::exists(first + ".$$$"));

  std::filesystem::remove_all(second + ".$$$");
  LineFileEdits edits;
  std::string err;
  ASSERT_TRUE(edits.Add(first, {}, "new\n", &err));
  ASSERT_TRUE(edits.Add(second, {}, "new\n", &err));
  ASSERT_TRUE(edits.Add(same, {DropLinesOf("VnL054C01A00000")}, {}, &err));
  ASSERT_TRUE(edits.Ready(&err)) << err;
  EXPECT_EQ("a\n", GetFile(first));  // ready, not yet in place
  ASSERT_TRUE(edits.Install(&err)) << err;
  EXPECT_EQ("a\nnew\n", GetFile(first));
  EXPECT_EQ("b\nnew\n", GetFile(second));
  struct stat after {};
  ASSERT_EQ(0, stat(same.c_str(), &after));
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ("MediaSize=58X1", GetFile(same));
}

}  // namespace
