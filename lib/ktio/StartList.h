#pragma once
// Ascending 64-bit positions, such as where each line of a text starts, in 4 bytes each.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// Where the high 32 bits of ascending 64-bit positions change, for a list that keeps only the
// low 32 bits of each: as they change only every 4 GB, the first entry from which each value of
// them holds.
class THighBits {
 public:
  // Entry i, the last so far, is at `start`, at least the one before.
  void Add(std::size_t i, std::uint64_t start) {
    if (from_.size() <= (start >> 32)) from_.resize((start >> 32) + 1, i);
  }
  std::uint64_t Of(std::size_t i) const {
    // The last change of the high bits at or before the entry.
    const auto high = from_.size() == 1 ? 0 : std::upper_bound(from_.begin(), from_.end(), i) - from_.begin() - 1;
    return static_cast<std::uint64_t>(high) << 32;
  }
  // How many values of the high bits there are, and the first entry holding each.
  std::size_t Count() const { return from_.size(); }
  std::size_t FirstWith(std::uint64_t high) const { return from_[high]; }
  // The entries from `count` on are gone.
  void Truncate(std::size_t count) {
    while (!from_.empty() && from_.back() >= count) from_.pop_back();
  }
  void clear() { from_ = {}; }

 private:
  std::vector<std::size_t> from_;
};

class TStartList {
 public:
  std::size_t size() const { return low_.size(); }
  bool empty() const { return low_.empty(); }
  // `start` is at least the last one.
  void push_back(std::uint64_t start) {
    high_.Add(low_.size(), start);
    low_.push_back(static_cast<std::uint32_t>(start));
  }
  std::uint64_t operator[](std::size_t i) const { return high_.Of(i) | low_[i]; }
  // The first entry greater than `value`; size() when there is none.
  std::size_t UpperBound(std::uint64_t value) const {
    const std::uint64_t high = value >> 32;
    if (high >= high_.Count()) return low_.size();
    // Entries before the high bits' first are smaller, those from the next one's on greater.
    const auto first = low_.begin() + static_cast<std::ptrdiff_t>(high_.FirstWith(high));
    const auto last =
        high + 1 < high_.Count() ? low_.begin() + static_cast<std::ptrdiff_t>(high_.FirstWith(high + 1)) : low_.end();
    return static_cast<std::size_t>(std::upper_bound(first, last, static_cast<std::uint32_t>(value)) - low_.begin());
  }
  // Drops the entries from `count` on.
  void Truncate(std::size_t count) {
    if (count >= low_.size()) return;
    low_.resize(count);
    high_.Truncate(count);
  }
  void clear() {
    // In pieces, so that the room is given back and growing it never holds two copies.
    low_ = {};
    high_.clear();
  }

 private:
  std::deque<std::uint32_t> low_;
  THighBits high_;
};
