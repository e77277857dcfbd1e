#pragma once
// Zeroed memory for pixel blocks and whole files. A large block is mapped on its own and asked
// for huge pages: filling 16 MB page by page otherwise costs thousands of page faults, which
// is most of the time of a framing run.

#include <cstddef>
#include <cstdint>

class TPageBuffer {
 public:
  TPageBuffer() = default;
  explicit TPageBuffer(std::size_t size);  // std::bad_alloc when the system refuses
  TPageBuffer(TPageBuffer&& other) noexcept;
  TPageBuffer& operator=(TPageBuffer&& other) noexcept;
  TPageBuffer(const TPageBuffer&) = delete;
  TPageBuffer& operator=(const TPageBuffer&) = delete;
  ~TPageBuffer();

  std::uint8_t* Data() { return data_; }
  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  void Release();

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;  // a large block on huge pages of its own, else calloc'ed
};
