#pragma once
// Zeroed memory for pixel blocks and whole files, taken from the heap with calloc: a large block
// comes straight from the system, zeroed page by page as it is first touched, and on huge pages
// where the program's heap uses them (see the start of every headless run).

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
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};
