#include "file_io.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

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

TEST_F(FileIoTest, LineReaderGivesWholeLinesWithEveryByte) {
  std::string longLine(200000, 'a');
  std::string text = std::string("ab\n\ncd\0e\n", 9) + longLine + "\nlast";
  LineReader reader{std::string_view(text)};
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line) > 0)
    lines.push_back(line);
  EXPECT_EQ(
      (std::vector<std::string>{"ab\n", "\n", std::string("cd\0e\n", 5), longLine + "\n", "last"}),
      lines);
  LineReader empty{std::string_view()};
  std::string_view view;
  EXPECT_EQ(0, empty.Next(&view));
}

// What a read of each kind of file gives: only regular files of at most kMaxReadSize bytes are
// read, and nothing that is not one is waited on.
TEST_F(FileIoTest, ReadsOnlyRegularFilesWithinTheLimit) {
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const std::string sparse = dir_.File("sparse");
  WriteFile(sparse, "");
  ASSERT_EQ(0, truncate(sparse.c_str(), static_cast<off_t>(kMaxReadSize) + 1));
  const std::string atLimit = dir_.File("at-limit");
  WriteFile(atLimit, "");
  ASSERT_EQ(0, truncate(atLimit.c_str(), static_cast<off_t>(kMaxReadSize)));
  struct Case {
    std::string path;
    int error;  // 0: read
    std::string message;
  };
  const std::vector<Case> cases = {
      {Write("plain", "a\r\nb"), 0, ""},
      {atLimit, 0, ""},
      {fifo, EINVAL, fifo + ": not a regular file"},
      {"/dev/zero", EINVAL, "/dev/zero: not a regular file"},
      {dir_.path(), EISDIR, dir_.path() + ": Is a directory"},
      {sparse, EFBIG, sparse + ": larger than 64 MiB, more than a file read here may hold"},
      {dir_.File("missing"), ENOENT, dir_.File("missing") + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string content = "stale";
    std::string err;
    errno = 0;
    const bool read = ReadRegularFile(c.path, &content, &err);
    EXPECT_EQ(c.error == 0, read) << c.path;
    if (read) {
      EXPECT_EQ(ReadFile(c.path), content) << c.path;
    } else {
      EXPECT_EQ(c.error, errno) << c.path;
      EXPECT_EQ(c.message, err);
    }
  }
}

TEST_F(FileIoTest, ReadAllOfAStreamStopsAtTheLimit) {
  UniqueFd zero(open("/dev/zero", O_RDONLY));
  ASSERT_TRUE(zero.valid());
  std::string content = "kept";
  errno = 0;
  EXPECT_FALSE(ReadAll(zero.get(), &content));
  EXPECT_EQ(EFBIG, errno);
  EXPECT_EQ("kept", content);
  std::string err;
  ReadError("standard input", &err);
  EXPECT_EQ("standard input: larger than 64 MiB, more than a file read here may hold", err);
}

TEST_F(FileIoTest, ReplaceKeepsModeOwnerAndGroup) {
  const mode_t oldMask = umask(077);
  for (mode_t mode : {0600, 0640, 0604, 02750}) {
    const std::string path = Write("settings", "old\n");
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
      ASSERT_EQ(0, chown(path.c_str(), 65534, 65534));
    }
    ASSERT_EQ(0, chmod(path.c_str(), mode));
    std::string err;
    ASSERT_TRUE(ReplaceFile(path, "new " + std::string(200000, 'x'), &err)) << err;
    EXPECT_EQ("new " + std::string(200000, 'x'), ReadFile(path));
    struct stat st {};
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(mode, st.st_mode & 07777) << std::oct << mode;
    if (asRoot) {
      EXPECT_EQ(65534u, st.st_uid);
      EXPECT_EQ(65534u, st.st_gid);
    }
    EXPECT_FALSE(fs::exists(path + ".$$$"));
    fs::remove(path);
  }
  // A file that was not there gets what a plain create gives.
  std::string err;
  ASSERT_TRUE(ReplaceFile(dir_.File("new"), "x", &err)) << err;
  struct stat st {};
  ASSERT_EQ(0, stat(dir_.File("new").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);
  umask(oldMask);
}

// A user other than root cannot give the new file away: the user becomes its owner, and the
// group is kept, or the file is not replaced.
TEST_F(FileIoTest, ReplaceByAnotherUserKeepsTheGroupOrNothing) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kUser = 65534;
  ASSERT_EQ(0, chown(dir_.path().c_str(), kUser, kUser));
  const std::string shared = Write("shared", "old\n");  // root's, in the user's group
  ASSERT_EQ(0, chown(shared.c_str(), 0, kUser));
  ASSERT_EQ(0, chmod(shared.c_str(), 0664));
  const std::string foreign = Write("foreign", "old\n");  // root's, in a group not the user's
  ASSERT_EQ(0, chmod(foreign.c_str(), 0666));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string err;
    bool ok = setgroups(0, nullptr) == 0 && setgid(kUser) == 0 && setuid(kUser) == 0 &&
              ReplaceFile(shared, "new\n", &err) && !ReplaceFile(foreign, "new\n", &err) &&
              err == foreign + ".$$$: Operation not permitted (the file is as it was)";
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  struct stat st {};
  ASSERT_EQ(0, stat(shared.c_str(), &st));
  EXPECT_EQ("new\n", ReadFile(shared));
  EXPECT_EQ(kUser, st.st_uid);
  EXPECT_EQ(kUser, st.st_gid);
  EXPECT_EQ(0664u, st.st_mode & 07777);
  EXPECT_EQ("old\n", ReadFile(foreign));
  EXPECT_FALSE(fs::exists(foreign + ".$$$"));
}

TEST_F(FileIoTest, ReplaceThatFailsSaysTheFileIsAsItWas) {
  const std::string path = Write("settings", "old\n");
  ASSERT_EQ(0, mkdir((path + ".$$$").c_str(), 0700));
  ASSERT_EQ(0, mkdir((path + ".$$$/keep").c_str(), 0700));
  std::string err;
  EXPECT_FALSE(ReplaceFile(path, "new\n", &err));
  EXPECT_EQ(path + ".$$$: Is a directory (the file is as it was)", err);
  EXPECT_EQ("old\n", ReadFile(path));

  EXPECT_FALSE(ReplaceFile(dir_.File("missing/file"), "new\n", &err));
  EXPECT_EQ(dir_.File("missing/file.$$$") + ": No such file or directory (the file is as it was)",
            err);
}

TEST_F(FileIoTest, RemovalIsDurableAndAGoneFileIsRemoved) {
  const std::string a = Write("a.bin", "a");
  const std::string b = Write("b.bin", "b");
  std::string err;
  EXPECT_TRUE(RemoveFilesDurably({a, dir_.File("gone.bin"), b}, &err)) << err;
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(fs::exists(b));
  EXPECT_TRUE(RemoveFilesDurably({}, &err));

  const std::string file = Write("file", "x");
  errno = 0;
  EXPECT_FALSE(RemoveFilesDurably({file + "/under"}, &err));
  EXPECT_EQ(ENOTDIR, errno);
  EXPECT_EQ(file + "/under: Not a directory", err);
}

TEST_F(FileIoTest, CommitInPartsReplacesOnlyAtInstall) {
  std::string path = Write("media.bin", "old");
  chmod(path.c_str(), 0640);
  {
    FileReplacer dropped;
    ASSERT_TRUE(dropped.Open(path));
    ASSERT_TRUE(dropped.Write("lost"));
    ASSERT_TRUE(dropped.CloseUnsynced());
  }
  EXPECT_EQ("old", ReadFile(path));
  EXPECT_FALSE(fs::exists(path + ".$$$"));

  FileReplacer out;
  ASSERT_TRUE(out.Open(path));
  ASSERT_TRUE(out.Write("new"));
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
