#include "duplicate_check.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Up to 256 hashes a bucket, by the expected count: a bucket's hashes then stay within the
// first-level cache, and the chunks a bucket has not filled yet stay few.
constexpr std::size_t kBucketHashes = 256;
constexpr int kMostBits = 14;

// A bucket is checked with one bit for each value of the 12 hash bits below its own: only a hash
// whose bit is set already is compared with the hashes before it, once or twice a bucket.
constexpr int kMarkBits = 12;
constexpr std::uint64_t kMarkMask = (std::uint64_t{1} << kMarkBits) - 1;
// A bucket that a bias of the hash piled up is sorted instead.
constexpr std::size_t kSortFrom = 1024;

}  // namespace

DuplicateCheck::DuplicateCheck(std::size_t expectedHashes) {
  int bits = 0;
  while (bits < kMostBits && (expectedHashes >> bits) > kBucketHashes)
    ++bits;
  std::size_t buckets = std::size_t{1} << bits;
  // Only a saving: without the memory the first Add asks for less, with one bucket.
  std::size_t chunks = std::max<std::size_t>(expectedHashes / kChunkHashes + buckets, 64);
  if (chunks <= kNoChunk) {
    bits_ = bits;
    bucketCount_ = buckets;
    if (Reserve(chunks))
      return;
  }
  bits_ = 0;
  bucketCount_ = 1;
}

bool DuplicateCheck::Reserve(std::size_t chunks) {
  // The buckets and the chains first: they are small, and the chunks then fill the mapping from
  // its start, so that a run touches as few huge pages as it can.
  std::size_t nextOffset = bucketCount_ * sizeof(Bucket);
  std::size_t chunkOffset = nextOffset + chunks * sizeof(std::uint32_t);
  constexpr std::size_t kCacheLine = 64;
  chunkOffset = (chunkOffset + kCacheLine - 1) / kCacheLine * kCacheLine;
  ZeroedMemory memory;
  if (!memory.Allocate(chunkOffset + chunks * sizeof(Chunk)))
    return false;
  auto* base = static_cast<unsigned char*>(memory.data());
  auto* bucketArea = reinterpret_cast<Bucket*>(base);
  auto* nextArea = reinterpret_cast<std::uint32_t*>(base + nextOffset);
  auto* chunkArea = reinterpret_cast<Chunk*>(base + chunkOffset);
  if (used_ > 0) {
    memcpy(chunkArea, chunks_, used_ * sizeof(Chunk));
    memcpy(nextArea, next_, used_ * sizeof(std::uint32_t));
  }
  if (buckets_ == &noMemory_)
    std::fill(bucketArea, bucketArea + bucketCount_, Bucket{kNoChunk, kNoChunk, kChunkHashes});
  else
    memcpy(bucketArea, buckets_, bucketCount_ * sizeof(Bucket));
  memory_ = std::move(memory);
  chunks_ = chunkArea;
  next_ = nextArea;
  buckets_ = bucketArea;
  capacity_ = chunks;
  return true;
}

DuplicateCheck::Bucket* DuplicateCheck::NewChunk(Bucket* bucket) {
  if (used_ == capacity_) {
    auto index = static_cast<std::size_t>(bucket - buckets_);
    std::size_t chunks = std::max<std::size_t>(capacity_ * 2, 64);
    if (chunks > kNoChunk) {
      errno = ENOMEM;
      return nullptr;
    }
    if (!Reserve(chunks))
      return nullptr;
    bucket = buckets_ + index;
  }
  auto chunk = static_cast<std::uint32_t>(used_++);
  next_[chunk] = kNoChunk;
  if (bucket->last == kNoChunk)
    bucket->first = chunk;
  else
    next_[bucket->last] = chunk;
  bucket->last = chunk;
  bucket->used = 0;
  return bucket;
}

bool DuplicateCheck::AllDistinct() const {
  std::vector<std::uint64_t> marks;
  std::vector<std::uint64_t> crowd;
  try {
    marks.assign((std::size_t{1} << kMarkBits) / 64, 0);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  int shift = 64 - bits_ - kMarkBits;
  auto markOf = [shift](std::uint64_t hash) { return (hash >> shift) & kMarkMask; };
  // Asks for a bucket's chunks from memory; the number of its hashes.
  auto fetch = [this](const Bucket& bucket) {
    std::size_t chunks = 0;
    for (std::uint32_t chunk = bucket.first; chunk != kNoChunk; chunk = next_[chunk], ++chunks) {
      const char* at = reinterpret_cast<const char*>(&chunks_[chunk]);
      for (std::size_t line = 0; line < sizeof(Chunk); line += 64)
        __builtin_prefetch(at + line);
    }
    return chunks == 0 ? 0 : (chunks - 1) * kChunkHashes + bucket.used;
  };
  std::size_t size = fetch(buckets_[0]);
  for (std::size_t b = 0; b < bucketCount_; ++b) {
    std::size_t nextSize = b + 1 < bucketCount_ ? fetch(buckets_[b + 1]) : 0;
    const Bucket& bucket = buckets_[b];
    bool distinct = true;
    if (size > kSortFrom) {
      try {
        crowd.clear();
        for (std::uint32_t chunk = bucket.first; chunk != kNoChunk; chunk = next_[chunk]) {
          const std::uint64_t* hashes = chunks_[chunk].hashes;
          crowd.insert(crowd.end(), hashes,
                       hashes + (chunk == bucket.last ? bucket.used : kChunkHashes));
        }
      } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
      }
      std::sort(crowd.begin(), crowd.end());
      distinct = std::adjacent_find(crowd.begin(), crowd.end()) == crowd.end();
    } else {
      // A hash whose mark is set already is compared with the hashes before it.
      for (std::uint32_t chunk = bucket.first; distinct && chunk != kNoChunk;
           chunk = next_[chunk]) {
        const std::uint64_t* hashes = chunks_[chunk].hashes;
        std::size_t count = chunk == bucket.last ? bucket.used : kChunkHashes;
        for (std::size_t k = 0; k < count; ++k) {
          std::uint64_t mark = markOf(hashes[k]);
          std::uint64_t bit = std::uint64_t{1} << (mark % 64);
          std::uint64_t& word = marks[mark / 64];
          if ((word & bit) != 0 && Repeats(bucket, &hashes[k])) {
            distinct = false;
            break;
          }
          word |= bit;
        }
      }
      std::fill(marks.begin(), marks.end(), 0);
    }
    if (!distinct)
      return false;
    size = nextSize;
  }
  return true;
}

bool DuplicateCheck::Repeats(const Bucket& bucket, const std::uint64_t* at) const {
  for (std::uint32_t chunk = bucket.first; chunk != kNoChunk; chunk = next_[chunk]) {
    const std::uint64_t* hashes = chunks_[chunk].hashes;
    std::size_t count = chunk == bucket.last ? bucket.used : kChunkHashes;
    for (std::size_t k = 0; k < count; ++k) {
      if (&hashes[k] == at)
        return false;
      if (hashes[k] == *at)
        return true;
    }
  }
  return false;
}

void DuplicateCheck::Clear() {
  std::fill(buckets_, buckets_ + bucketCount_, Bucket{kNoChunk, kNoChunk, kChunkHashes});
  used_ = 0;
}

void DuplicateCheck::Release() {
  memory_ = ZeroedMemory();
  chunks_ = nullptr;
  next_ = nullptr;
  buckets_ = &noMemory_;
  bits_ = 0;
  bucketCount_ = 1;
  capacity_ = 0;
  used_ = 0;
}
