#include "PageBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

#include "ktio/HugePage.h"

namespace {

// Under AddressSanitizer every block comes from calloc, so that overruns are caught.
#if defined(KT_SANITIZED)
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif
}  // namespace

TPageBuffer::TPageBuffer(std::size_t size) : size_(size) {
  if (size == 0) return;
  if (!kMapLargeBlocks || size < kHugePage) {
    data_ = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (data_ == nullptr) throw std::bad_alloc();
    return;
  }
  // Whole huge pages, and room to start them on a huge-page boundary.
  const std::size_t pages = (size + kHugePage - 1) / kHugePage * kHugePage;
  mappingSize_ = pages + kHugePage;
  mapping_ = ::mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    throw std::bad_alloc();
  }
  const auto start = (reinterpret_cast<std::uintptr_t>(mapping_) + kHugePage - 1) & ~(kHugePage - 1);
  data_ = reinterpret_cast<std::uint8_t*>(start);
  ::madvise(data_, pages, MADV_HUGEPAGE);  // only advice: without huge pages the block still works
}

TPageBuffer::TPageBuffer(TPageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0)) {}

TPageBuffer& TPageBuffer::operator=(TPageBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mappingSize_ = std::exchange(other.mappingSize_, 0);
  }
  return *this;
}

TPageBuffer::~TPageBuffer() { Release(); }

void TPageBuffer::Release() {
  if (mapping_ != nullptr) {
    ::munmap(mapping_, mappingSize_);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  mapping_ = nullptr;
  size_ = mappingSize_ = 0;
}
