/*
 * Owns one heap block and moves its bytes to a larger one when room runs out. Growing therefore
 * makes every pointer taken earlier from data() or Grow stale. Both ways of allocating give memory
 * that std::free takes back.
 */
#include "ByteBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "ktio/HugePage.h"

namespace {

// A block of at least `capacity` bytes; one of a huge page or more is whole huge pages, aligned.
char* Allocate(std::size_t& capacity) {
  void* block = nullptr;
  if (capacity >= kHugePage) {
    // aligned_alloc wants a multiple of the alignment. The caller's variable is changed too, so
    // the extra room is used: 3 MB becomes 4 MB.
    capacity = (capacity + kHugePage - 1) / kHugePage * kHugePage;
    block = std::aligned_alloc(kHugePage, capacity);
  } else {
    block = std::malloc(capacity);
  }
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<char*>(block);
}
}  // namespace

TByteBuffer::TByteBuffer(const TByteBuffer& other) {
  if (other.size_ == 0) return;
  Reserve(other.size_);
  std::memcpy(data_, other.data_, other.size_);
  size_ = other.size_;
}

TByteBuffer& TByteBuffer::operator=(const TByteBuffer& other) {
  if (this != &other) *this = TByteBuffer(other);
  return *this;
}

TByteBuffer::TByteBuffer(TByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& other) noexcept {
  // The old block goes to `other`, whose destructor frees it.
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
  return *this;
}

TByteBuffer::~TByteBuffer() { std::free(data_); }

void TByteBuffer::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  char* block = Allocate(capacity);
  if (size_ != 0) std::memcpy(block, data_, size_);
  std::free(data_);
  data_ = block;
  capacity_ = capacity;
}

// Doubling keeps many small appends cheap; an empty buffer gets just `n`.
void TByteBuffer::MakeRoom(std::size_t n) { Reserve(std::max(size_ + n, 2 * capacity_)); }

void TByteBuffer::AppendOwn(std::size_t from, std::size_t n) {
  // Grow comes first because it may move the block that data_ points to.
  char* room = Grow(n);
  std::memcpy(room, data_ + from, n);
}
