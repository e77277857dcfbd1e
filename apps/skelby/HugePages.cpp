#include "HugePages.h"

#include <cstdint>

#include <sys/mman.h>

#include "ktio/HugePage.h"

// Synchronous collapse into a huge page, in the kernel since 6.1; older kernels refuse it.
#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

namespace skelby {

namespace {

constexpr std::uintptr_t kPage = 4096;
// Less than half a huge page is left to small pages: rounding it up would hold more memory
// than it saves faults.
constexpr std::size_t kLeastHuge = kHugePage / 2;
// A block this large is mapped on its own, with the allocator's header just before the room
// and, for a string, its terminator just after: together less than this.
constexpr std::size_t kAround = 32;

// The room that, with what lies around it, fills whole huge pages.
std::size_t HugeRoom(std::size_t bytes) { return (bytes + kAround + kHugePage - 1) / kHugePage * kHugePage - kAround; }

// Advises huge pages for the block at `data` of `bytes`, from the page that holds its header.
// The system starts such a mapping on a huge page; where the block lies elsewhere, this is
// advice on the pages around it, which changes nothing they hold.
void AdviseBlock(const void* data, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(data) & ~(kPage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes + kAround) & ~(kPage - 1);
  ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);  // only advice
  // The allocator has written the header into the first page already, which left that huge
  // page to small pages: collapsed into one now, while it holds nothing else to copy.
  if (start % kHugePage == 0) ::madvise(reinterpret_cast<void*>(start), kHugePage, MADV_COLLAPSE);
}

}  // namespace

void ReserveOnHugePages(std::string& text, std::size_t bytes) {
  if (text.capacity() >= bytes) return;
  if (bytes < kLeastHuge) {
    text.reserve(bytes);
    return;
  }
  text = std::string();
  text.reserve(HugeRoom(bytes));
  AdviseBlock(text.data(), text.capacity());
}

void ReserveOnHugePages(ASingle& values, std::size_t count) {
  if (values.capacity() >= count) return;
  if (count * sizeof(float) < kLeastHuge) {
    values.reserve(count);
    return;
  }
  values = ASingle();
  values.reserve(HugeRoom(count * sizeof(float)) / sizeof(float));
  AdviseBlock(values.data(), values.capacity() * sizeof(float));
}

}  // namespace skelby
