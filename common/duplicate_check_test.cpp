#include "duplicate_check.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Well spread hashes, as the tape list's are.
std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDU;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53U;
  x ^= x >> 33;
  return x;
}

TEST(DuplicateCheckTest, FindsTheOneRepeatedHashAmongMany) {
  constexpr std::uint64_t kCount = 50000;
  // Fewer hashes expected than come, so that the chunks grow; more than come, so that buckets
  // stay nearly empty.
  for (std::size_t expected : {std::size_t{0}, std::size_t{1000}, std::size_t{1000000}}) {
    DuplicateCheck check(expected);
    for (std::uint64_t i = 0; i < kCount; ++i)
      ASSERT_TRUE(check.Add(Mix(i)));
    EXPECT_TRUE(check.AllDistinct()) << expected;
    ASSERT_TRUE(check.Add(Mix(kCount / 2)));
    EXPECT_FALSE(check.AllDistinct()) << expected;
    check.Clear();
    EXPECT_TRUE(check.AllDistinct());
    ASSERT_TRUE(check.Add(Mix(7)));
    ASSERT_TRUE(check.Add(Mix(7)));
    EXPECT_FALSE(check.AllDistinct()) << expected;
  }
}

TEST(DuplicateCheckTest, HashesThatShareABucketOrAreZero) {
  // Hash i is i * step, zero included. With a step of 1 all 10,000 fall in one bucket, too many
  // for a bucket's table; a large odd step spreads them.
  constexpr std::uint64_t kCrowded = 1;
  constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15U;
  constexpr std::uint64_t kNone = ~std::uint64_t{0};
  struct Case {
    const char* what;
    std::uint64_t step;
    std::uint64_t again;  // the i whose hash is added a second time, or kNone
    bool distinct;
  };
  const Case cases[] = {
      {"crowded", kCrowded, kNone, true},
      {"crowded, one repeated", kCrowded, 9999, false},
      {"crowded, zero repeated", kCrowded, 0, false},
      {"spread", kSpread, kNone, true},
      {"spread, one repeated", kSpread, 1234, false},
      {"spread, zero repeated", kSpread, 0, false},
  };
  for (const Case& c : cases) {
    DuplicateCheck check(20000);
    for (std::uint64_t i = 0; i < 10000; ++i)
      ASSERT_TRUE(check.Add(i * c.step));
    if (c.again != kNone) {
      ASSERT_TRUE(check.Add(c.again * c.step));
    }
    EXPECT_EQ(check.AllDistinct(), c.distinct) << c.what;
  }
}

}  // namespace
