#include "change_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "scratch_files.h"

namespace {

// Tells whether a file was touched: a rename over it brings another inode, a rewrite in place a
// new modification time, so both are compared.
struct Stamp {
  ino_t inode;
  timespec mtime;
};

Stamp StampOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return {info.st_ino, info.st_mtim};
}

bool Same(const Stamp& a, const Stamp& b) {
  return a.inode == b.inode && a.mtime.tv_sec == b.mtime.tv_sec &&
         a.mtime.tv_nsec == b.mtime.tv_nsec;
}

class ChangeSetTest : public testing::Test {
 protected:
  void SetUp() override {
    Put("vnlm7100dfunc", "[CustomTape]\nVnL053E06455097/Shelf\nVnL053E06455098/Other\n");
    Put("vnlm7100drc", "[lm7100d]\nMediaSize=VnL053E06455098\n");
    Put("ImagingArea", "VnL053E06455097:\t1\nVnL053E06455098:\t2\n");
    Put("PaperDimension", "VnL053E06455097:\t1\n");
    Put("paperinflm7100dsv1", "VnL053E06455098/Other:\t1\t1");  // no newline at the end
    Put("customtape/Other.bin", "old");
    std::string error;
    ASSERT_TRUE(LockAndReadModel("lm7100d", lock_, inventory_, &error)) << error;
  }
  std::string Inf(const std::string& name) { return dir_ / ("lm7100d/inf/" + name); }
  void Put(const std::string& name, const std::string& content) { PutFile(Inf(name), content); }

  // The order matters: the root is built from the directory's path, and the members end in
  // reverse, the lock before the directory.
  TempDir dir_;
  ScopedInstallRoot root_{dir_.path()};
  ModelLock lock_;
  ModelInventory inventory_;
};

TEST_F(ChangeSetTest, EachChangedFileIsReplacedOnceAndTheOthersAreLeftAlone) {
  const Stamp dimension = StampOf(Inf("PaperDimension"));
  chmod(Inf("vnlm7100dfunc").c_str(), 0640);
  ChangeSet changes;
  FileChange& func = changes.files[Index(DriverFile::kFunc)];
  func.lines[2] = std::nullopt;  // drop Other's entry
  func.rules.push_back(InsertAfterLinesWith("[CustomTape]", "VnL033E06455099/New\n"));
  changes.files[Index(DriverFile::kSettings)].rules.push_back(
      ReplaceLinesWith("VnL053E06455098", "MediaSize=90X1\n"));
  changes.files[Index(DriverFile::kImagingArea)].lines[1] = std::string("VnL053E06455098:\t3\n");
  changes.files[Index(DriverFile::kPaperInfo)].appended = "VnL033E06455099/New:\t2\t2\n";
  // A change that leaves the content as it is does not replace the file.
  changes.files[Index(DriverFile::kPaperDimension)].rules.push_back(
      DropLinesWith("VnL0"
                    "99999999999"));
  changes.mediaWrites.emplace_back("New", "bytes");
  changes.removals.push_back(Inf("customtape/Other.bin"));

  EXPECT_EQ(ChangedFiles(inventory_, changes),
            (std::vector<DriverFile>{DriverFile::kFunc, DriverFile::kSettings,
                                     DriverFile::kImagingArea, DriverFile::kPaperInfo}));
  std::string error;
  ASSERT_TRUE(ApplyChangeSet(inventory_, changes, nullptr, &error)) << error;
  EXPECT_EQ(ReadFile(Inf("vnlm7100dfunc")),
            "[CustomTape]\nVnL033E06455099/New\nVnL053E06455097/Shelf\n");
  EXPECT_EQ(ReadFile(Inf("vnlm7100drc")), "[lm7100d]\nMediaSize=90X1\n");
  EXPECT_EQ(ReadFile(Inf("ImagingArea")), "VnL053E06455097:\t1\nVnL053E06455098:\t3\n");
  EXPECT_EQ(ReadFile(Inf("paperinflm7100dsv1")),
            "VnL053E06455098/Other:\t1\t1VnL033E06455099/New:\t2\t2\n");
  EXPECT_TRUE(Same(dimension, StampOf(Inf("PaperDimension"))));
  EXPECT_EQ(ReadFile(Inf("customtape/New.bin")), "bytes");
  EXPECT_FALSE(FileExists(Inf("customtape/Other.bin")));
  struct stat info {};
  ASSERT_EQ(stat(Inf("vnlm7100dfunc").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // a replaced file keeps its mode
  for (const std::string& name : ListDir(Inf("")))
    EXPECT_EQ(name.find(".$$$"), std::string::npos) << name;
}

// The media command files are all written and durable before the first is renamed into place,
// and all in place before a driver file names one; a run that fails on one of them leaves every
// file as it was and no temporary file.
TEST_F(ChangeSetTest, MediaFilesAreAllWrittenBeforeAnyIsRenamed) {
  ChangeSet changes;
  changes.mediaWrites.emplace_back("Other", "new");
  for (int i = 0; i < 300; ++i)
    changes.mediaWrites.emplace_back("M" + std::to_string(i), "bytes " + std::to_string(i));
  changes.files[Index(DriverFile::kFunc)].appended = "VnL033E06455099/M299\n";
  std::string error;
  std::filesystem::create_directory(Inf("customtape/M250.bin.$$$"));
  EXPECT_FALSE(ApplyChangeSet(inventory_, changes, nullptr, &error));
  EXPECT_NE(error.find("M250.bin.$$$"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(Inf("vnlm7100dfunc")),
            "[CustomTape]\nVnL053E06455097/Shelf\nVnL053E06455098/Other\n");
  EXPECT_EQ(ListDir(Inf("customtape")), (std::vector<std::string>{"M250.bin.$$$", "Other.bin"}));
  EXPECT_EQ(ReadFile(Inf("customtape/Other.bin")), "old");

  std::filesystem::remove(Inf("customtape/M250.bin.$$$"));
  ASSERT_TRUE(ApplyChangeSet(inventory_, changes, nullptr, &error)) << error;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "customtape/M" + std::to_string(i) + ".bin";
    EXPECT_EQ(ReadFile(Inf(name)), "bytes " + std::to_string(i)) << name;
  }
  EXPECT_EQ(ReadFile(Inf("customtape/Other.bin")), "new");
  EXPECT_EQ(ListDir(Inf("customtape")).size(), 301u);
  EXPECT_NE(ReadFile(Inf("vnlm7100dfunc")).find("/M299\n"), std::string::npos);
}

TEST_F(ChangeSetTest, AFailureNamesTheFileAndLeavesItWhole) {
  ChangeSet changes;
  changes.files[Index(DriverFile::kImagingArea)].appended = "x\n";
  // A directory where the temporary file would go cannot be replaced by one.
  std::filesystem::create_directory(Inf("ImagingArea.$$$"));
  std::string error;
  bool ok = ApplyChangeSet(inventory_, changes, nullptr, &error);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("ImagingArea.$$$"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(Inf("ImagingArea")), "VnL053E06455097:\t1\nVnL053E06455098:\t2\n");
}

}  // namespace
