// Zero-filled memory mapped straight from the kernel, for the large tables of a run. Pages that
// are never touched cost nothing, and a table of 1 MiB or more is rounded up to whole huge pages
// and asks for them: a page fault costs microseconds, and the tables for 100,000 label formats
// would otherwise take hundreds of them.
#pragma once

#include <cstddef>

class ZeroedMemory {
 public:
  ZeroedMemory() = default;
  ZeroedMemory(ZeroedMemory&& other) noexcept;
  ZeroedMemory& operator=(ZeroedMemory&& other) noexcept;
  ZeroedMemory(const ZeroedMemory&) = delete;
  ZeroedMemory& operator=(const ZeroedMemory&) = delete;
  ~ZeroedMemory() { Release(); }

  // Replaces the memory with at least `bytes` fresh zero bytes. False (errno set, the old
  // memory kept) when the kernel refuses.
  bool Allocate(std::size_t bytes);

  void* data() const { return data_; }
  // The bytes usable, `bytes` rounded up.
  std::size_t size() const { return size_; }

 private:
  void Release();

  void* mapping_ = nullptr;
  std::size_t mappingLength_ = 0;
  void* data_ = nullptr;
  std::size_t size_ = 0;
};
