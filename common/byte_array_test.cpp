#include "byte_array.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ByteArrayTest, KeepsItsBytesThroughGrowthAndTruncation) {
  ByteArray bytes;
  std::string expected;
  // Past the size from which huge pages are used, in appends of every size up to 4 KiB.
  for (std::size_t i = 0; expected.size() < (3U << 20); i = (i + 1) % 4097) {
    std::string piece(i, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(bytes.Append(piece.data(), piece.size()));
    expected += piece;
  }
  ASSERT_EQ(bytes.size(), expected.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), expected);
  bytes.Truncate(10);
  bytes.Truncate(20);
  ASSERT_TRUE(bytes.Append("xyz", 3));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            expected.substr(0, 10) + "xyz");
  EXPECT_EQ(bytes[10], 'x');

  ByteArray reserved;
  reserved.Reserve(1000);
  ASSERT_TRUE(reserved.Append("abc", 3));
  EXPECT_EQ(reserved[2], 'c');
}

}  // namespace
