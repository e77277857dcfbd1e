/*
 * Takes zeroed memory in one of two ways and notes in mapped_ which it was, since a mapping must
 * go back through FreeHuge with its size and a calloc'ed block through free.
 */
#include "PageBuffer.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "ktio/HugePage.h"

TPageBuffer::TPageBuffer(std::size_t size) : size_(size) {
  if (size == 0) return;
  // Under AddressSanitizer every block comes from calloc, so that overruns are caught.
  if (size < kHugePage || !MappedOnItsOwn(size)) {
    data_ = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (data_ == nullptr) throw std::bad_alloc();
    return;
  }
  // A mapping of its own, which starts zeroed.
  data_ = static_cast<std::uint8_t*>(AllocateHuge(size));
  mapped_ = true;
}

// The source is left empty and unmapped, so its destructor has nothing to give back.
TPageBuffer::TPageBuffer(TPageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

TPageBuffer& TPageBuffer::operator=(TPageBuffer&& other) noexcept {
  if (this != &other) {
    // The old block goes first, which is why self-assignment is kept out: it would free the block
    // about to be taken over.
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

TPageBuffer::~TPageBuffer() { Release(); }

void TPageBuffer::Release() {
  if (mapped_) {
    FreeHuge(data_, size_);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}
