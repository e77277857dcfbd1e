#include "HugePage.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

bool MappedOnItsOwn(std::size_t bytes) {
#if defined(KT_SANITIZED)
  static_cast<void>(bytes);
  return false;
#else
  return bytes >= kLeastHugeBlock;
#endif
}

std::size_t HugeBlockBytes(std::size_t bytes) {
  return MappedOnItsOwn(bytes) ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
}

void* AllocateHuge(std::size_t bytes) {
  if (!MappedOnItsOwn(bytes)) return ::operator new(bytes);
  const std::size_t size = HugeBlockBytes(bytes);
  // A huge page more than the block, so that an aligned block lies within, and the rest given
  // back: a mapping is only aligned to small pages.
  const std::size_t mapped = size + kHugePage;
  void* const map = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t block = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (block > start) ::munmap(map, block - start);
  if (start + mapped > block + size) ::munmap(reinterpret_cast<void*>(block + size), start + mapped - block - size);
  ::madvise(reinterpret_cast<void*>(block), size, MADV_HUGEPAGE);  // only advice
  return reinterpret_cast<void*>(block);
}

void FreeHuge(void* block, std::size_t bytes) noexcept {
  if (!MappedOnItsOwn(bytes)) {
    ::operator delete(block);
    return;
  }
  ::munmap(block, HugeBlockBytes(bytes));
}
