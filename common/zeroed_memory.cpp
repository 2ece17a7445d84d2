#include "zeroed_memory.h"

#include <cstdint>
#include <sys/mman.h>
#include <utility>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

ZeroedMemory::ZeroedMemory(ZeroedMemory&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mappingLength_(std::exchange(other.mappingLength_, 0)),
      data_(std::exchange(other.data_, nullptr)) {}

ZeroedMemory& ZeroedMemory::operator=(ZeroedMemory&& other) noexcept {
  if (this != &other) {
    Release();
    mapping_ = std::exchange(other.mapping_, nullptr);
    mappingLength_ = std::exchange(other.mappingLength_, 0);
    data_ = std::exchange(other.data_, nullptr);
  }
  return *this;
}

bool ZeroedMemory::Allocate(std::size_t bytes) {
  // A huge page must start on a huge-page boundary, which a plain mapping need not do.
  bool huge = bytes >= kHugePage;
  std::size_t length = huge ? bytes + kHugePage : bytes;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED)
    return false;
  void* data = mapping;
  if (huge) {
    auto address = reinterpret_cast<std::uintptr_t>(mapping);
    address = (address + kHugePage - 1) & ~(kHugePage - 1);
    data = reinterpret_cast<void*>(address);
#ifdef MADV_HUGEPAGE
    // Only advice: without huge pages the table works the same, more slowly.
    madvise(data, bytes, MADV_HUGEPAGE);
#endif
  }
  Release();
  mapping_ = mapping;
  mappingLength_ = length;
  data_ = data;
  return true;
}

void ZeroedMemory::Release() {
  if (mapping_ != nullptr)
    munmap(mapping_, mappingLength_);
  mapping_ = nullptr;
  mappingLength_ = 0;
  data_ = nullptr;
}
