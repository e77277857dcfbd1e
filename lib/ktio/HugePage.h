#pragma once
// The size of a huge page, as the kernel gives them for anonymous memory: buffers that should
// be mapped on them are sized and aligned to it. And memory for such buffers: a block of half a
// huge page or more is a mapping of its own, aligned to and in whole huge pages, advised as
// huge pages before anything touches it, so that the kernel maps it on huge pages from its
// first byte, with nothing to collapse and no small pages at its start; being fresh, it starts
// zeroed. Smaller blocks come from the heap, and under AddressSanitizer every block does, so
// that overruns are caught.

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The least block that AllocateHuge maps on its own.
inline constexpr std::size_t kLeastHugeBlock = kHugePage / 2;

// Whether AllocateHuge maps a block of `bytes` on its own.
bool MappedOnItsOwn(std::size_t bytes);
// `bytes` rounded up to whole huge pages where AllocateHuge maps them on their own: all of it
// is the block's room.
std::size_t HugeBlockBytes(std::size_t bytes);
// Throws std::bad_alloc where there is no room.
void* AllocateHuge(std::size_t bytes);
// `bytes` as given to AllocateHuge.
void FreeHuge(void* block, std::size_t bytes) noexcept;

template <typename T>
struct THugePageAllocator {
  using value_type = T;
  THugePageAllocator() = default;
  template <typename U>
  THugePageAllocator(const THugePageAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateHuge(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { FreeHuge(block, n * sizeof(T)); }
  template <typename U>
  bool operator==(const THugePageAllocator<U>&) const noexcept {
    return true;
  }
};

// Text and values of large buffers on huge pages.
using THugeText = std::basic_string<char, std::char_traits<char>, THugePageAllocator<char>>;
using AHugeSingle = std::vector<float, THugePageAllocator<float>>;
