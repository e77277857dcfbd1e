#pragma once
// What the document writers write, gathered into pieces of about 64 KB before it goes to the
// sink: the writers put many small bits, the sink (a file, standard output) takes few large ones.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "ktio/OutputFile.h"

class TPieceBuffer {
 public:
  explicit TPieceBuffer(const TChunkSink& sink) : sink_(sink) { buffer_.reserve(kPieceBytes + 64); }
  void Put(std::string_view text) {
    // A long text is cut, so that no piece grows much past the size.
    while (buffer_.size() + text.size() >= kPieceBytes) {
      const std::size_t take = kPieceBytes - std::min(buffer_.size(), kPieceBytes);
      buffer_ += text.substr(0, take);
      text.remove_prefix(std::min(take, text.size()));
      Flush();
    }
    buffer_ += text;
  }
  void Put(char c) {
    buffer_ += c;
    if (buffer_.size() >= kPieceBytes) Flush();
  }
  void Put(std::string_view word, std::size_t number) {
    Put(word);
    Put(std::to_string(number));
  }
  void Flush() {
    if (!buffer_.empty()) sink_(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kPieceBytes = 1 << 16;
  const TChunkSink& sink_;
  std::string buffer_;
};
