// A check of many 64-bit hashes for two that are equal, asked once, after the last one is in:
// whether any of a file's label formats repeats the name or the identifier of another. A table
// that looks every hash up as it comes takes a cache miss per hash once it outgrows the
// processor's caches; here the hashes are spread over buckets by their top bits as they come,
// and each bucket is checked on its own at the end, within the fastest caches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zeroed_memory.h"

class DuplicateCheck {
 public:
  // `expectedHashes` sets the number of buckets and the memory reserved, of which only what the
  // hashes need is touched; more hashes make it grow.
  explicit DuplicateCheck(std::size_t expectedHashes = 0);

  // False (errno set) when memory runs out.
  bool Add(std::uint64_t hash) {
    // Two shifts, since one by 64 bits is undefined.
    Bucket* bucket = &buckets_[static_cast<std::size_t>(hash >> (63 - bits_) >> 1)];
    if (bucket->used == kChunkHashes && (bucket = NewChunk(bucket)) == nullptr)
      return false;
    chunks_[bucket->last].hashes[bucket->used++] = hash;
    return true;
  }
  // Whether no two of the hashes added since the last Clear are equal. False as well when the
  // memory for the check itself cannot be had.
  bool AllDistinct() const;
  void Clear();
  // Clears and gives the memory back; the next Add asks for it again.
  void Release();

 private:
  // A bucket is a chain of chunks, filled in turn.
  static constexpr std::size_t kChunkHashes = 16;
  static constexpr std::uint32_t kNoChunk = 0xFFFFFFFF;
  struct Chunk {
    std::uint64_t hashes[kChunkHashes];
  };
  struct Bucket {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t used;  // hashes in the last chunk
  };

  bool Reserve(std::size_t chunks);
  // Whether the hash at `at`, in `bucket`, equals a hash before it there.
  bool Repeats(const Bucket& bucket, const std::uint64_t* at) const;
  // Gives `bucket` a new chunk; the bucket, which moves when the memory grows, or null (errno
  // set).
  Bucket* NewChunk(Bucket* bucket);

  int bits_ = 0;
  std::size_t bucketCount_ = 1;
  // One mapping holds the buckets, the chunk after each chunk in its bucket's chain, and the
  // chunks: a run touches no page of its own for the first two. The chain is kept apart from
  // the chunks, so that a bucket's chunks can all be fetched from memory before they are read.
  ZeroedMemory memory_;
  Chunk* chunks_ = nullptr;
  std::uint32_t* next_ = nullptr;
  // Until the mapping is had, one bucket that is full, so that the first Add asks for it.
  Bucket noMemory_{kNoChunk, kNoChunk, kChunkHashes};
  Bucket* buckets_ = &noMemory_;
  std::size_t capacity_ = 0;  // chunks
  std::size_t used_ = 0;
};
