// A growing array of bytes in memory mapped from the kernel (ZeroedMemory): a large array gets
// huge pages, and an append is a copy and a compare. The tape list keeps its places in one.
#pragma once

#include <cstddef>
#include <cstring>

#include "zeroed_memory.h"

class ByteArray {
 public:
  std::size_t size() const { return size_; }
  const unsigned char* data() const { return static_cast<const unsigned char*>(memory_.data()); }
  unsigned char operator[](std::size_t index) const { return data()[index]; }

  // False (errno set, the array unchanged) when memory runs out.
  bool Append(const void* bytes, std::size_t count) {
    unsigned char* at = Extend(count);
    if (at != nullptr)
      memcpy(at, bytes, count);
    return at != nullptr;
  }
  // Adds `count` bytes for the caller to fill in: where they begin, or null (errno set, the
  // array unchanged) when memory runs out.
  unsigned char* Extend(std::size_t count) {
    if ((count > capacity_ - size_ || capacity_ == 0) && !Grow(count))
      return nullptr;
    unsigned char* at = static_cast<unsigned char*>(memory_.data()) + size_;
    size_ += count;
    return at;
  }
  // Makes room for `count` bytes in all; only a saving, since Append grows the array anyway.
  void Reserve(std::size_t count);
  // Drops the bytes from `size` on.
  void Truncate(std::size_t size) {
    if (size < size_)
      size_ = size;
  }

 private:
  bool Grow(std::size_t count);

  ZeroedMemory memory_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
