#include "HugePages.h"

#include <cstdint>

#include <sys/mman.h>

// Synchronous collapse into a huge page, in the kernel since 6.1; older kernels refuse it.
#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

namespace skelby {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
constexpr std::uintptr_t kPage = 4096;

}  // namespace

void AskForHugePages(void* at, std::size_t bytes) {
  const auto begin = (reinterpret_cast<std::uintptr_t>(at) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(at) + bytes) & ~(kHugePage - 1);
  // Only advice: where it is not taken, the pages are the ordinary ones.
  if (begin < end) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void ReserveOnHugePages(std::string& text, std::size_t bytes) {
  if (text.capacity() >= bytes) return;
  if (bytes < kHugePage) {
    text.reserve(bytes);
    return;
  }
  // A block this large is mapped on its own, its header and the string's terminator (together
  // less than this) just before and after the room, and the system starts such a mapping on a
  // huge page: room for whole huge pages less these fills the mapping exactly.
  constexpr std::size_t kAround = 32;
  text = std::string();
  text.reserve((bytes + kAround + kHugePage - 1) / kHugePage * kHugePage - kAround);
  // The advice takes the mapping from the page that holds the header. Where the block lies
  // elsewhere, it is advice on the pages around it, which changes nothing they hold.
  const auto start = reinterpret_cast<std::uintptr_t>(text.data()) & ~(kPage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(text.data()) + text.capacity() + kAround) & ~(kPage - 1);
  ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  // The string has written its terminator into the first page already, which left that huge
  // page to small pages: collapsed into one now, while it holds nothing else to copy.
  if (start % kHugePage == 0) ::madvise(reinterpret_cast<void*>(start), kHugePage, MADV_COLLAPSE);
}

}  // namespace skelby
