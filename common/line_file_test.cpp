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

class RewriteLineFileTest : public testing::Test {
 protected:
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
       before + "tail\n"},
      {"drop", DropLinesWith(id), "", "[CustomTape]\nkeep\0"s + id + "\n[CustomTape]"},
      {"replace", ReplaceLinesWith(id, "MediaSize=90X1\n"), "",
       "[CustomTape]\nMediaSize=90X1\nkeep\0"s + id + "\nMediaSize=90X1\n[CustomTape]"},
      {"insert after", InsertAfterLinesWith("[CustomTape]", "VnL01/new\n"), "",
       "[CustomTape]\nVnL01/new\n" + id + "/Shelf labels\nkeep\0"s + id + "\nMediaSize=" + id +
           "\n[CustomTape]VnL01/new\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Rewrite(before, c.rule, c.appended)) << c.name;
}

TEST_F(RewriteLineFileTest, RulesActOnWholeLinesOfAnyLength) {
  const std::string id = "VnL051E01E3F1B2";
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
  EXPECT_EQ(dir_ / "missing: No such file or directory", err);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.$$$"));

  // A directory in the place of the temporary file cannot be replaced by one.
  PutFile(path_, "old\n");
  std::filesystem::create_directory(path_ + ".$$$");
  errno = 0;
  EXPECT_FALSE(rewrite_line_file(path_, DropLinesWith("old"), {}, &err));
  EXPECT_NE(0, errno);
  EXPECT_EQ(0u, err.find(path_ + ".$$$: "));
  EXPECT_EQ("old\n", GetFile(path_));
  EXPECT_TRUE(std::filesystem::is_directory(path_ + ".$$$"));

  // A driver file that cannot be read (a directory) is a failure, not an empty file.
  std::string unreadable = dir_ / "unreadable";
  std::filesystem::create_directory(unreadable);
  errno = 0;
  EXPECT_FALSE(rewrite_line_file(unreadable, KeepEveryLine(), "x\n", &err));
  EXPECT_EQ(EISDIR, errno);
  EXPECT_TRUE(std::filesystem::is_directory(unreadable));
  EXPECT_FALSE(std::filesystem::exists(unreadable + ".$$$"));
}

}  // namespace
