#pragma once
// The report's measures as text: what FloatStr writes for a 32-bit float, computed without a
// general decimal conversion.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ktio/HugePage.h"
#include "ktio/ktio.h"

namespace skelby {

// FloatStr(value) for a float from 0 to 1 (the 11 characters "d.ddddddddd"): the value is
// rounded to nearest at 17 significant digits, then half up at the ninth decimal, in exact
// integer arithmetic. False for any other value.
bool FloatText11(float value, char* out);

// Text written into a string from its start through a pointer: the string keeps the size it
// has as room already made and grows only when that runs out, and is cut to what was written
// at the end. So each piece costs a comparison and a copy, not the bookkeeping of an append,
// and a string used again is not filled afresh.
class TTextOut {
 public:
  explicit TTextOut(THugeText& text) : text_(text) {}
  // Room for n more bytes, to be written and then taken with Advance. Within the room the
  // string has reserved, it grows to all of it at once: doubling a string cut to its last
  // text would move it to new memory whenever the next text is any longer.
  char* Room(std::size_t n) {
    if (text_.size() - used_ < n) {
      const std::size_t need = used_ + n;
      text_.resize(need <= text_.capacity() ? text_.capacity() : std::max(need, 2 * text_.size()));
    }
    return text_.data() + used_;
  }
  void Advance(std::size_t n) { used_ += n; }
  void Append(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    used_ += s.size();
  }
  void Append(char c) {
    *Room(1) = c;
    ++used_;
  }
  // Cuts the string to what was written.
  void End() { text_.resize(used_); }

 private:
  THugeText& text_;
  std::size_t used_ = 0;
};

// FloatStr of report values, remembering the texts of recent values (a report holds few
// distinct values). One per thread.
class TFloatTexts {
 public:
  TFloatTexts();
  // Appends FloatStr(value) to out.
  void Put(float value, std::string& out) {
    if (const char* cell = CellOf(value)) {
      out.append(cell + 1, kCellBytes - 1);
    } else {
      out += FloatStr(value);
    }
  }
  // Appends the cells of values[0 .. count - 1] to out, in room made for all at once, so that
  // each costs a look-up and a copy through a pointer of its own.
  void PutCells(const float* values, std::size_t count, TTextOut& out) {
    char* const start = out.Room(count * kCellBytes);
    char* at = start;
    for (std::size_t i = 0; i < count; ++i, at += kCellBytes) {
      const char* cell = CellOf(values[i]);
      if (cell == nullptr) {
        // A value outside the report's range: its text is of another length.
        out.Advance(static_cast<std::size_t>(at - start));
        PutCell(values[i], out);
        PutCells(values + i + 1, count - i - 1, out);
        return;
      }
      std::memcpy(at, cell, kCellBytes);
    }
    out.Advance(static_cast<std::size_t>(at - start));
  }
  // Appends a TAB and FloatStr(value) to out: a cell of the report.
  void PutCell(float value, TTextOut& out) {
    if (const char* cell = CellOf(value)) {
      std::memcpy(out.Room(kCellBytes), cell, kCellBytes);
      out.Advance(kCellBytes);
    } else {
      out.Append('\t');
      out.Append(FloatStr(value));
    }
  }

 private:
  static constexpr std::size_t kCellBytes = 12;  // TAB and the 11 characters
  struct TEntry {
    std::uint32_t Bits;
    char Cell[kCellBytes];
  };
  // The remembered TAB and text of `value`; null for a value FloatText11 does not take.
  const char* CellOf(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    TEntry& entry = entries_[(bits * 0x9E3779B1u) >> (32 - kBits)];
    if (entry.Bits != bits && !Remember(value, entry)) return nullptr;
    return entry.Cell;
  }
  // Makes `entry` the one of `value`; false for a value FloatText11 does not take.
  static bool Remember(float value, TEntry& entry);
  static constexpr unsigned kBits = 15;
  std::array<TEntry, 1u << kBits> entries_;
};

}  // namespace skelby
