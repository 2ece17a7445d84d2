/*
 * Exercises LineReader and FileReplacer on real files in a temporary directory. A test writes a
 * starting file, drives the reader or the replacer, then compares the bytes on disk and checks
 * that the ".$$$" file beside the target is gone. A replacement goes through Open and Write, then
 * either Commit, or CloseUnsynced followed by Install. Leaving the scope before that last step
 * drops the new content.
 */
#include "file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "harness.h"

namespace fs = std::filesystem;

namespace {

class FileIoTest : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = dir_.File(name);
    WriteFile(path, content);
    return path;
  }

  TempDir dir_;
};

// The loop ends at 0 and at -1 alike, so a read error shows up here as missing lines.
std::vector<std::string> Lines(const std::string& path) {
  UniqueFd fd = OpenForReading(path);
  LineReader reader(fd.get());
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line) > 0)
    lines.push_back(line);
  return lines;
}

TEST_F(FileIoTest, LineReaderGivesWholeLinesWithEveryByte) {
  std::string longLine(200000, 'a');
  // The count of 9 keeps the NUL inside the literal; without it the text would end after "cd".
  std::string path = Write("f", std::string("ab\n\ncd\0e\n", 9) + longLine + "\nlast");
  EXPECT_EQ(
      (std::vector<std::string>{"ab\n", "\n", std::string("cd\0e\n", 5), longLine + "\n", "last"}),
      Lines(path));
  // The same lines from the text in memory, as views.
  std::string text = ReadFile(path);
  LineReader reader{std::string_view(text)};
  std::string_view view;
  std::string joined;
  while (reader.Next(&view) > 0)
    joined += std::string(view) + "|";
  EXPECT_EQ(joined, std::string("ab\n|\n|cd\0e\n|", 12) + longLine + "\n|last|");
}

// The lines are 7 to 11 bytes long, 208890 bytes together, so their ends do not fall at regular
// offsets.
TEST_F(FileIoTest, LineReaderCrossesBlockBoundaries) {
  std::string content;
  for (int i = 0; i < 20000; ++i)
    content += "line " + std::to_string(i) + "\n";
  std::string path = Write("big", content);
  std::string joined;
  for (const std::string& line : Lines(path))
    joined += line;
  EXPECT_EQ(content, joined);
}

TEST_F(FileIoTest, LineReaderReportsReadErrors) {
  // A directory can be opened read-only, but reading it fails, which gives a read error on demand.
  UniqueFd fd(open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY));
  LineReader reader(fd.get());
  std::string line;
  EXPECT_EQ(-1, reader.Next(line));
  EXPECT_EQ(EISDIR, errno);
}

TEST_F(FileIoTest, CommitReplacesTheFileWithMode0666) {
  std::string path = Write("settings", "old\n");
  chmod(path.c_str(), 0600);
  // Under this mask a file created with 0666 would come out as 0644, so finding 0666 below shows
  // that the mask has no say in the result.
  mode_t old = umask(022);
  FileReplacer out;
  ASSERT_TRUE(out.Open(path));
  ASSERT_TRUE(out.Write("new "));
  ASSERT_TRUE(out.Write(std::string(200000, 'x')));
  EXPECT_EQ("old\n", ReadFile(path));
  ASSERT_TRUE(out.Commit());
  umask(old);
  EXPECT_EQ("new " + std::string(200000, 'x'), ReadFile(path));
  struct stat st {};
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0666u, st.st_mode & 07777);
  EXPECT_FALSE(fs::exists(path + ".$$$"));
}

TEST_F(FileIoTest, CommitInPartsReplacesOnlyAtInstall) {
  std::string path = Write("media.bin", "old");
  chmod(path.c_str(), 0640);
  {
    // Closed but not installed: the destructor still has to remove the temporary file, although
    // its descriptor is gone.
    FileReplacer dropped(ReplacedMode::kAsCreated);
    ASSERT_TRUE(dropped.Open(path));
    ASSERT_TRUE(dropped.Write("lost"));
    ASSERT_TRUE(dropped.CloseUnsynced());
  }
  EXPECT_EQ("old", ReadFile(path));
  EXPECT_FALSE(fs::exists(path + ".$$$"));

  FileReplacer out(ReplacedMode::kAsCreated);
  ASSERT_TRUE(out.Open(path));
  ASSERT_TRUE(out.Write("new"));
  // The refused call must leave the replacer usable, because the same object is closed and
  // installed next.
  EXPECT_FALSE(out.Install()) << "renamed while still open";
  ASSERT_TRUE(out.CloseUnsynced());
  EXPECT_EQ("new", ReadFile(path + ".$$$"));
  EXPECT_EQ("old", ReadFile(path));
  ASSERT_TRUE(out.Install());
  EXPECT_EQ("new", ReadFile(path));
  EXPECT_FALSE(fs::exists(path + ".$$$"));
  struct stat st {};
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
}

TEST_F(FileIoTest, AbandonedReplacementLeavesTheOldFileAndNoTemporary) {
  std::string path = Write("settings", "old\n");
  {
    FileReplacer out;
    ASSERT_TRUE(out.Open(path));
    ASSERT_TRUE(out.Write("half"));
  }
  EXPECT_EQ("old\n", ReadFile(path));
  EXPECT_FALSE(fs::exists(path + ".$$$"));
}

TEST_F(FileIoTest, StaleTemporaryLinkIsNeverWrittenThrough) {
  std::string path = Write("settings", "old\n");
  std::string victim = Write("victim", "keep\n");
  // The link occupies the temporary name. Opening it with plain truncation would follow it and
  // empty the victim.
  fs::create_symlink(victim, path + ".$$$");
  FileReplacer out;
  ASSERT_TRUE(out.Open(path));
  ASSERT_TRUE(out.Write("new\n"));
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ("new\n", ReadFile(path));
  EXPECT_EQ("keep\n", ReadFile(victim));
}

TEST_F(FileIoTest, OpenFailsInAMissingDirectory) {
  FileReplacer out;
  // The temporary file is made beside the target, so a missing directory already fails at Open.
  EXPECT_FALSE(out.Open(dir_.File("missing/file")));
  EXPECT_EQ(ENOENT, errno);
}

}  // namespace
