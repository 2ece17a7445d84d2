#include "media_command_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "scratch_files.h"

namespace {

// Numbers the bytes upwards from `first`, wrapping after 255, so a shifted or misplaced record
// shows in a comparison.
MediaRecord Filled(uint8_t first) {
  MediaRecord record;
  for (std::size_t i = 0; i < kMediaRecordSize; ++i)
    record.bytes[i] = static_cast<uint8_t>(first + i);
  return record;
}

TEST(WriteMediaCommandFile, WritesHeaderAndRecordOrNothing) {
  TempDir root;
  ScopedInstallRoot install(root.path());
  std::string dir = root / "lm7100d/inf/customtape";
  std::filesystem::create_directories(dir);
  const MediaRecord r = Filled(1);
  std::string err;
  ASSERT_TRUE(WriteMediaCommandFile("lm7100d", "Shelf labels", r, &err)) << err;
  std::string bytes = GetFile(dir + "/Shelf labels.bin");
  ASSERT_EQ(132u, bytes.size());
  EXPECT_EQ(std::string("\x1B\x69\x55\x77\x01\x3F\x01\x02\x03", 9), bytes.substr(0, 9));
  EXPECT_EQ(MediaCommandFileBytes(r), bytes);

  // A second format of the same name replaces the file.
  const MediaRecord other = Filled(7);
  ASSERT_TRUE(WriteMediaCommandFile("lm7100d", "Shelf labels", other, &err)) << err;
  EXPECT_EQ(MediaCommandFileBytes(other), GetFile(dir + "/Shelf labels.bin"));

  errno = 0;
  EXPECT_FALSE(WriteMediaCommandFile("lm7120dn", "Shelf", r, &err));
  EXPECT_EQ(ENOENT, errno);
  EXPECT_FALSE(std::filesystem::exists(root / "lm7120dn"));
}

}  // namespace
