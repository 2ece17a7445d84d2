#include "duplicate_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::uint32_t kNoChunk = std::numeric_limits<std::uint32_t>::max();

// Up to 256 hashes a bucket, by the expected count: a bucket's hashes then stay within the
// first-level cache, and the chunks a bucket has not filled yet stay few.
constexpr std::size_t kBucketHashes = 256;
constexpr int kMostBits = 14;

// A bucket is checked with one bit for each value of the 16 hash bits below its own: only a hash
// whose bit is set already is compared with the hashes before it.
constexpr int kMarkBits = 16;
// A bucket that a bias of the hash piled up is sorted instead.
constexpr std::size_t kSortFrom = 1024;

// Whether no two of `count` hashes of a bucket are equal. `marks` holds 2^kMarkBits bits, all
// clear, and is left so; the hashes may be reordered.
bool Distinct(std::uint64_t* hashes, std::size_t count, int shift, std::uint64_t* marks) {
  if (count > kSortFrom) {
    std::sort(hashes, hashes + count);
    return std::adjacent_find(hashes, hashes + count) == hashes + count;
  }
  constexpr std::uint64_t kMarkMask = (std::uint64_t{1} << kMarkBits) - 1;
  bool distinct = true;
  std::size_t k = 0;
  for (; k < count; ++k) {
    std::uint64_t mark = (hashes[k] >> shift) & kMarkMask;
    std::uint64_t& word = marks[mark / 64];
    std::uint64_t bit = std::uint64_t{1} << (mark % 64);
    if ((word & bit) != 0 && std::find(hashes, hashes + k, hashes[k]) != hashes + k) {
      distinct = false;
      break;
    }
    word |= bit;
  }
  for (std::size_t i = 0; i < k; ++i)
    marks[((hashes[i] >> shift) & kMarkMask) / 64] = 0;
  return distinct;
}

}  // namespace

DuplicateCheck::DuplicateCheck(std::size_t expectedHashes) {
  while (bits_ < kMostBits && (expectedHashes >> bits_) > kBucketHashes)
    ++bits_;
  buckets_.assign(std::size_t{1} << bits_, Bucket{kNoChunk, kNoChunk, kChunkHashes});
  // Only a saving: without it the chunks grow as the hashes come.
  std::size_t chunks = expectedHashes / kChunkHashes + buckets_.size();
  if (expectedHashes > 0 && memory_.Allocate(chunks * sizeof(Chunk))) {
    capacity_ = memory_.size() / sizeof(Chunk);
    next_.reserve(capacity_);
  }
}

bool DuplicateCheck::NewChunk(Bucket* bucket) {
  if (next_.size() == capacity_) {
    std::size_t capacity = std::max<std::size_t>(capacity_ * 2, 64);
    if (capacity > kNoChunk) {
      errno = ENOMEM;
      return false;
    }
    ZeroedMemory larger;
    if (!larger.Allocate(capacity * sizeof(Chunk)))
      return false;
    if (!next_.empty())
      memcpy(larger.data(), memory_.data(), next_.size() * sizeof(Chunk));
    memory_ = std::move(larger);
    capacity_ = memory_.size() / sizeof(Chunk);
  }
  auto chunk = static_cast<std::uint32_t>(next_.size());
  try {
    next_.push_back(kNoChunk);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  if (bucket->last == kNoChunk)
    bucket->first = chunk;
  else
    next_[bucket->last] = chunk;
  bucket->last = chunk;
  bucket->used = 0;
  return true;
}

bool DuplicateCheck::AllDistinct() const {
  std::vector<std::uint64_t> hashes;
  std::vector<std::uint64_t> marks((std::size_t{1} << kMarkBits) / 64, 0);
  int shift = 64 - bits_ - kMarkBits;
  auto fetch = [this](const Bucket& bucket) {
    for (std::uint32_t chunk = bucket.first; chunk != kNoChunk; chunk = next_[chunk]) {
      const char* at = reinterpret_cast<const char*>(&Chunks()[chunk]);
      for (std::size_t line = 0; line < sizeof(Chunk); line += 64)
        __builtin_prefetch(at + line);
    }
  };
  fetch(buckets_[0]);
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    if (b + 1 < buckets_.size())
      fetch(buckets_[b + 1]);
    const Bucket& bucket = buckets_[b];
    hashes.clear();
    for (std::uint32_t chunk = bucket.first; chunk != kNoChunk; chunk = next_[chunk]) {
      const Chunk& at = Chunks()[chunk];
      hashes.insert(hashes.end(), at.hashes,
                    at.hashes + (chunk == bucket.last ? bucket.used : kChunkHashes));
    }
    if (!Distinct(hashes.data(), hashes.size(), shift, marks.data()))
      return false;
  }
  return true;
}

void DuplicateCheck::Clear() {
  std::fill(buckets_.begin(), buckets_.end(), Bucket{kNoChunk, kNoChunk, kChunkHashes});
  next_.clear();
}
