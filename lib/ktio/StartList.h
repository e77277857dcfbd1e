#pragma once
// Ascending 64-bit positions, such as where each line of a text starts, in 4 bytes each: the low
// 32 bits of each, and, as the high bits change only every 4 GB, the first entry from which each
// value of them holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class TStartList {
 public:
  std::size_t size() const { return low_.size(); }
  bool empty() const { return low_.empty(); }
  // `start` is at least the last one.
  void push_back(std::uint64_t start) {
    if (highFrom_.size() <= (start >> 32)) highFrom_.resize((start >> 32) + 1, low_.size());
    low_.push_back(static_cast<std::uint32_t>(start));
  }
  std::uint64_t operator[](std::size_t i) const {
    // The last change of the high bits at or before the entry.
    const auto high =
        highFrom_.size() == 1 ? 0 : std::upper_bound(highFrom_.begin(), highFrom_.end(), i) - highFrom_.begin() - 1;
    return static_cast<std::uint64_t>(high) << 32 | low_[i];
  }
  // The first entry greater than `value`; size() when there is none.
  std::size_t UpperBound(std::uint64_t value) const {
    const std::uint64_t high = value >> 32;
    if (high >= highFrom_.size()) return low_.size();
    // Entries before the high bits' first are smaller, those from the next one's on greater.
    const auto first = low_.begin() + static_cast<std::ptrdiff_t>(highFrom_[high]);
    const auto last =
        high + 1 < highFrom_.size() ? low_.begin() + static_cast<std::ptrdiff_t>(highFrom_[high + 1]) : low_.end();
    return static_cast<std::size_t>(std::upper_bound(first, last, static_cast<std::uint32_t>(value)) - low_.begin());
  }
  void clear() {
    // In pieces, so that the room is given back and growing it never holds two copies.
    low_ = {};
    highFrom_ = {};
  }

 private:
  std::deque<std::uint32_t> low_;
  std::vector<std::size_t> highFrom_;
};
