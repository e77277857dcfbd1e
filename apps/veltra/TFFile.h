#pragma once
// The binding-site definition file: named sets of sites, each placed on a sequence of the
// alignment at a residue position, with a label and a site string or length.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ktio/ktio.h"

class TUiHost;

namespace veltra {

// Texts end to end, as all sets' names, comments and table fields are kept: a byte for each
// text's length besides its characters (a string of its own would take 32, and a heap block
// past 15 characters), and 8 bytes for where each 16 start. The characters lie in blocks that
// never move, so that the list grows without being copied and its texts stay where they are.
// A text of 4 GB or more is refused as memory running out.
class TTextStore {
 public:
  std::size_t size() const { return count_; }
  std::string_view operator[](std::size_t i) const;
  void push_back(std::string_view text);

 private:
  static constexpr std::size_t kGroup = 16;
  static constexpr std::uint8_t kLong = 255;  // the length is kept in long_
  static constexpr std::size_t kBlock = std::size_t{64} << 10;
  std::uint64_t LongLength(std::size_t i) const;

  std::size_t count_ = 0;
  // Of each group of kGroup texts: their lengths, and where its first text starts, the block
  // in the high half and the place in it in the low one (or the block's end: then in a later
  // block). Two lists, so that an entry's place is found by shifts.
  std::deque<std::array<std::uint8_t, kGroup>> lengths_;
  std::deque<std::uint64_t> starts_;
  std::vector<std::pair<std::size_t, std::uint64_t>> long_;  // texts of kLong bytes or more
  // Block b holds the characters from bases_[b] on, counted over all blocks; a text lies whole
  // in one block.
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::uint64_t> bases_;
  std::uint64_t end_ = 0;  // where the next text starts
  std::size_t room_ = 0;   // left in the last block
};

inline std::string_view TTextStore::operator[](std::size_t i) const {
  const std::size_t n = i % kGroup;
  const std::array<std::uint8_t, kGroup>& lengths = lengths_[i / kGroup];
  // The lengths before it are summed eight bytes at a time, those from it on masked out; a long
  // text among them is looked up.
  std::array<std::uint64_t, 2> words{};
  std::memcpy(words.data(), lengths.data(), kGroup);
  std::uint64_t sum = 0;
  bool longBefore = false;
  for (std::size_t w = 0; w < 2; ++w) {
    std::uint64_t x = words[w];
    if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
    const std::size_t bytes = std::min<std::size_t>(8, n > 8 * w ? n - 8 * w : 0);
    x &= bytes == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
    // Bytes added in pairs, then the four pairs.
    const std::uint64_t pairs = (x & 0x00FF00FF00FF00FFu) + ((x >> 8) & 0x00FF00FF00FF00FFu);
    sum += (pairs * 0x0001000100010001u) >> 48;
    const std::uint64_t v = ~x;  // a zero byte where x holds kLong
    longBefore |= ((v - 0x0101010101010101u) & ~v & 0x8080808080808080u) != 0;
  }
  const std::uint64_t where = starts_[i / kGroup];
  std::size_t b = where >> 32;
  std::uint64_t start = (bases_.empty() ? 0 : bases_[b]) + (where & UINT32_MAX) + sum;
  if (longBefore) {
    for (std::size_t j = 0; j < n; ++j) {
      if (lengths[j] == kLong) start += LongLength(i - n + j) - kLong;
    }
  }
  const std::uint64_t length = lengths[n] == kLong ? LongLength(i) : lengths[n];
  if (length == 0) return {};
  while (b + 1 < bases_.size() && bases_[b + 1] <= start) ++b;
  return {blocks_[b].get() + (start - bases_[b]), static_cast<std::size_t>(length)};
}

// A column of one set: a range of a list that all sets share.
template <typename TList, typename T>
class TSetColumn {
 public:
  TSetColumn() = default;
  TSetColumn(const TList* list, std::size_t first, std::size_t count) : list_(list), first_(first), count_(count) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T operator[](std::size_t i) const { return (*list_)[first_ + i]; }

 private:
  const TList* list_ = nullptr;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};
using TTextColumn = TSetColumn<TTextStore, std::string_view>;
using TNumberColumn = TSetColumn<std::deque<std::uint32_t>, std::uint32_t>;

enum : std::uint8_t { kMatchDirect = 0, kMatchCaseSensitive = 1, kMatchLength = 2 };

// One set as its list holds it; valid while the list is not changed.
struct TTFSet {
  std::string_view Name;
  std::uint32_t Color = 0;  // red in the low byte
  std::uint8_t MatchType = kMatchDirect;
  std::string_view Comment;
  TTextColumn SeqNames;
  TNumberColumn Positions;
  TTextColumn Labels;
  TTextColumn Sites;
  TNumberColumn Lengths;
};

// The sets, in file order. Their texts and numbers are kept end to end for all sets together,
// each set a record of 36 bytes of where its own start and how many it has: a set of one site
// takes some 70 bytes with its texts, where a record holding its own strings and lists would
// take 300. Writing a field of a set adds its values at the end (the old ones stay unused), so
// a set is written field by field in order, as a reader does, without anything being copied.
class TaTFSet {
 public:
  enum class TTextField : std::uint8_t { Name, Comment, SeqNames, Labels, Sites };
  enum class TNumberField : std::uint8_t { Positions, Lengths };
  // A set's fields, for Assign: one bit each.
  static constexpr std::uint16_t Bit(TTextField f) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(f));
  }
  static constexpr std::uint16_t Bit(TNumberField f) {
    return static_cast<std::uint16_t>(1u << (5 + static_cast<unsigned>(f)));
  }
  static constexpr std::uint16_t kColorBit = 1u << 7, kMatchTypeBit = 1u << 8, kAllFields = (1u << 9) - 1;

  TaTFSet() = default;
  explicit TaTFSet(std::size_t n) { resize(n); }
  TaTFSet(std::initializer_list<TTFSet> sets);
  TaTFSet(const TaTFSet& other);
  TaTFSet(TaTFSet&&) = default;
  TaTFSet& operator=(const TaTFSet& other);
  TaTFSet& operator=(TaTFSet&&) = default;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  TTFSet operator[](std::size_t k) const;

  class TIterator {
   public:
    TIterator(const TaTFSet* sets, std::size_t k) : sets_(sets), k_(k) {}
    TTFSet operator*() const { return (*sets_)[k_]; }
    TIterator& operator++() {
      ++k_;
      return *this;
    }
    bool operator!=(const TIterator& other) const { return k_ != other.k_; }

   private:
    const TaTFSet* sets_;
    std::size_t k_;
  };
  TIterator begin() const { return {this, 0}; }
  TIterator end() const { return {this, size()}; }

  // Sets from n on are dropped; new ones start empty.
  void resize(std::size_t n);
  void push_back(const TTFSet& set);
  // Set k's field becomes `count` values, value i being value(i); more than 4 G texts or
  // numbers in all are refused as memory running out.
  template <typename F>
  void SetTexts(std::size_t k, TTextField field, std::size_t count, F&& value);
  template <typename F>
  void SetNumbers(std::size_t k, TNumberField field, std::size_t count, F&& value);
  void SetText(std::size_t k, TTextField field, std::string_view text) {
    SetTexts(k, field, 1, [text](std::size_t) { return text; });
  }
  void SetTexts(std::size_t k, TTextField field, std::initializer_list<std::string_view> texts) {
    SetTexts(k, field, texts.size(), [texts](std::size_t i) { return texts.begin()[i]; });
  }
  void SetNumbers(std::size_t k, TNumberField field, std::initializer_list<std::uint32_t> values) {
    SetNumbers(k, field, values.size(), [values](std::size_t i) { return values.begin()[i]; });
  }
  void SetColor(std::size_t k, std::uint32_t color) { entries_[k].Color = color; }
  void SetMatchType(std::size_t k, std::uint8_t type) { entries_[k].MatchType = type; }
  // Set k takes the fields of `from` whose bits are in `fields`.
  void Assign(std::size_t k, const TTFSet& from, std::uint16_t fields);

 private:
  struct TEntry {
    std::uint32_t Texts = 0;    // its first text: its Name, Comment, SeqNames, Labels and Sites follow each other
    std::uint32_t Numbers = 0;  // its first number: its Positions, then its Lengths
    std::array<std::uint32_t, 3> ColumnCounts{};  // SeqNames, Labels, Sites
    std::array<std::uint32_t, 2> NumberCounts{};
    std::uint32_t Color = 0;
    std::uint8_t MatchType = kMatchDirect;
    std::array<std::uint8_t, 2> TextCounts{};  // Name, Comment: one text at most
    std::size_t TextCount(std::size_t f) const { return f < 2 ? TextCounts[f] : ColumnCounts[f - 2]; }
    std::size_t NumberCount(std::size_t f) const { return NumberCounts[f]; }
  };
  static constexpr std::size_t kTextFields = 5, kNumberFields = 2;
  // The values of fields before f, with `count` giving each field's.
  template <typename C>
  static std::size_t Before(C&& count, std::size_t f) {
    std::size_t n = 0;
    for (std::size_t g = 0; g < f; ++g) n += count(g);
    return n;
  }
  // Field f of a set whose values start at `first` of `list` becomes `n` values, value(i) each;
  // `count` gives the set's values of each of its `fields` fields.
  template <typename TList, typename C, typename F>
  static void Replace(TList& list, std::uint32_t& first, std::size_t fields, C&& count, std::size_t f, std::size_t n,
                      F&& value);
  static void Append(TTextStore& list, std::string_view text) { list.push_back(text); }
  static void Append(std::deque<std::uint32_t>& list, std::uint32_t value) { list.push_back(value); }

  std::deque<TEntry> entries_;
  TTextStore texts_;
  std::deque<std::uint32_t> numbers_;
};

template <typename TList, typename C, typename F>
void TaTFSet::Replace(TList& list, std::uint32_t& first, std::size_t fields, C&& count, std::size_t f, std::size_t n,
                      F&& value) {
  const std::size_t total = Before(count, fields);
  if (list.size() + total + n > UINT32_MAX) throw std::bad_alloc();
  if (first + total != list.size() || Before(count, f + 1) != total || count(f) != 0) {
    // Not the last values of the list, or not the set's last: the set's values are written
    // anew at the end, this field's replaced. The list's values never move, so those read
    // stay valid while the list grows.
    const std::size_t from = first;
    first = static_cast<std::uint32_t>(list.size());
    for (std::size_t g = 0; g < fields; ++g) {
      if (g == f) {
        for (std::size_t i = 0; i < n; ++i) Append(list, value(i));
      } else {
        const std::size_t start = from + Before(count, g);
        for (std::size_t i = 0; i < count(g); ++i) Append(list, list[start + i]);
      }
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) Append(list, value(i));
  }
}

template <typename F>
void TaTFSet::SetTexts(std::size_t k, TTextField field, std::size_t count, F&& value) {
  TEntry& e = entries_[k];
  const auto f = static_cast<std::size_t>(field);
  if (f < 2 && count > 1) throw std::invalid_argument("one text at most");
  Replace(
      texts_, e.Texts, kTextFields, [&e](std::size_t g) { return e.TextCount(g); }, f, count,
      [&](std::size_t i) -> std::string_view { return value(i); });
  if (f < 2) {
    e.TextCounts[f] = static_cast<std::uint8_t>(count);
  } else {
    e.ColumnCounts[f - 2] = static_cast<std::uint32_t>(count);
  }
}

template <typename F>
void TaTFSet::SetNumbers(std::size_t k, TNumberField field, std::size_t count, F&& value) {
  TEntry& e = entries_[k];
  const auto f = static_cast<std::size_t>(field);
  Replace(
      numbers_, e.Numbers, kNumberFields, [&e](std::size_t g) { return e.NumberCount(g); }, f, count,
      [&](std::size_t i) -> std::uint32_t { return value(i); });
  e.NumberCounts[f] = static_cast<std::uint32_t>(count);
}

// The colours of the first six sets; later ones come from SetColor.
inline constexpr std::array<std::uint32_t, 6> SetColors = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
std::uint32_t SetColor(std::uint32_t k);

// Fills `sets` in place, one entry per block. A failure is shown as a message box and ends the
// reading; the sets read so far and the failing one stay, none gets its colour. The file is
// read in pieces, one set's lines kept at a time.
void ReadTFFile(const std::string& fileName, TaTFSet& sets, TUiHost& host);

}  // namespace veltra
