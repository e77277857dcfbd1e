#pragma once
// A growable run of bytes for large texts that are written once: room at the end is made without
// filling it first (std::string zero-fills what it grows by, a pass over every fresh page), and a
// large buffer starts on a 2 MB boundary, so that the huge-page heap maps it from its first byte.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class TByteBuffer {
 public:
  TByteBuffer() = default;
  TByteBuffer(const TByteBuffer& other);
  TByteBuffer& operator=(const TByteBuffer& other);
  TByteBuffer(TByteBuffer&& other) noexcept;
  TByteBuffer& operator=(TByteBuffer&& other) noexcept;
  ~TByteBuffer();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char* data() { return data_; }
  const char* data() const { return data_; }
  operator std::string_view() const { return {data_, size_}; }

  // Room for at least `capacity` bytes in all.
  void Reserve(std::size_t capacity);
  // `n` more bytes at the end, not written yet: the caller writes them through the pointer.
  char* Grow(std::size_t n) {
    if (n > capacity_ - size_) MakeRoom(n);
    char* room = data_ + size_;
    size_ += n;
    return room;
  }
  // Drops the bytes from `size` on.
  void CutTo(std::size_t size) {
    if (size < size_) size_ = size;
  }
  // `bytes` may be of the buffer's own.
  void Append(std::string_view bytes) {
    if (bytes.empty()) return;
    // Bytes of its own would move with the buffer as it grows.
    if (bytes.size() > capacity_ - size_ && Holds(bytes.data()))
      return AppendOwn(static_cast<std::size_t>(bytes.data() - data_), bytes.size());
    std::memcpy(Grow(bytes.size()), bytes.data(), bytes.size());
  }
  // Appends `n` of its own bytes from `from`.
  void AppendOwn(std::size_t from, std::size_t n);

 private:
  void MakeRoom(std::size_t n);
  bool Holds(const char* p) const {
    const auto at = reinterpret_cast<std::uintptr_t>(p), start = reinterpret_cast<std::uintptr_t>(data_);
    return at >= start && at < start + size_;
  }

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
