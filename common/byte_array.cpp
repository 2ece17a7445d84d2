/*
 * Growth builds the larger mapping first and swaps it in only once the bytes are copied, so a
 * failure leaves the array as it was.
 */
#include "byte_array.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

void ByteArray::Reserve(std::size_t count) {
  if (count > capacity_)
    Grow(count - size_);
}

bool ByteArray::Grow(std::size_t count) {
  if (count > SIZE_MAX / 2 - size_) {
    errno = ENOMEM;
    return false;
  }
  ZeroedMemory larger;
  // At least doubles: a full 4096 bytes and one more ask for 8192.
  if (!larger.Allocate(std::max({size_ + count, capacity_ * 2, std::size_t{4096}})))
    return false;
  if (size_ > 0)
    memcpy(larger.data(), memory_.data(), size_);
  memory_ = std::move(larger);
  capacity_ = memory_.size();
  return true;
}
