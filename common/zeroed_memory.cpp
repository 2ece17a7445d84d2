#include "zeroed_memory.h"

#include <cerrno>
#include <cstdint>
#include <sys/mman.h>
#include <utility>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// From half a huge page on, one huge page costs less time than the small pages it replaces.
constexpr std::size_t kHugeFrom = kHugePage / 2;

}  // namespace

ZeroedMemory::ZeroedMemory(ZeroedMemory&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mappingLength_(std::exchange(other.mappingLength_, 0)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

ZeroedMemory& ZeroedMemory::operator=(ZeroedMemory&& other) noexcept {
  if (this != &other) {
    Release();
    mapping_ = std::exchange(other.mapping_, nullptr);
    mappingLength_ = std::exchange(other.mappingLength_, 0);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

bool ZeroedMemory::Allocate(std::size_t bytes) {
  // A huge page must start on a huge-page boundary, which a plain mapping need not do.
  if (bytes > SIZE_MAX - 2 * kHugePage) {
    errno = ENOMEM;
    return false;
  }
  bool huge = bytes >= kHugeFrom;
  if (huge)
    bytes = (bytes + kHugePage - 1) & ~(kHugePage - 1);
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
  size_ = bytes;
  return true;
}

void ZeroedMemory::Release() {
  if (mapping_ != nullptr)
    munmap(mapping_, mappingLength_);
  mapping_ = nullptr;
  mappingLength_ = 0;
  data_ = nullptr;
  size_ = 0;
}
