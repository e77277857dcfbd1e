#pragma once
// The binding-site definition file: named sets of sites, each placed on a sequence of the
// alignment at a residue position, with a label and a site string or length.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ktio/ktio.h"

class TUiHost;

namespace veltra {

// A column of a site table: its texts end to end in one buffer with where each but the first
// starts, 4 bytes a text besides its characters (a string of its own would take 32, and a heap
// block past 15 characters), and nothing besides them while they all have one length, as site
// strings and sequence names often have. A column of one short text, as a set of one site has,
// needs no heap block at all. Its texts may hold up to 4 GB in all; more is refused as memory
// running out.
class TTextColumn {
 public:
  TTextColumn() = default;
  TTextColumn(std::initializer_list<std::string_view> texts);
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t i) const {
    if (!starts_) {
      const std::size_t width = text_.size() / count_;
      return std::string_view(text_).substr(i * width, width);
    }
    const std::size_t start = i == 0 ? 0 : (*starts_)[i - 1];
    const std::size_t end = i + 1 < count_ ? (*starts_)[i] : text_.size();
    return std::string_view(text_).substr(start, end - start);
  }
  void push_back(std::string_view text);
  TTextColumn(const TTextColumn& other);
  TTextColumn(TTextColumn&&) = default;
  TTextColumn& operator=(const TTextColumn& other);
  TTextColumn& operator=(TTextColumn&&) = default;
  bool operator==(const TTextColumn& other) const;

 private:
  std::string text_;
  // Of texts 1, 2, ...; none while all have one length. Behind a pointer, so that the column of
  // a set of one site takes 48 bytes.
  std::unique_ptr<std::vector<std::uint32_t>> starts_;
  std::uint32_t count_ = 0;
};

enum : std::uint8_t { kMatchDirect = 0, kMatchCaseSensitive = 1, kMatchLength = 2 };

struct TTFSet {
  std::string Name;
  std::uint32_t Color = 0;  // red in the low byte
  std::uint8_t MatchType = kMatchDirect;
  std::string Comment;
  TTextColumn SeqNames;
  ADWord Positions;
  TTextColumn Labels;
  TTextColumn Sites;
  ADWord Lengths;
};
using TaTFSet = std::vector<TTFSet>;

// The colours of the first six sets; later ones come from SetColor.
inline constexpr std::array<std::uint32_t, 6> SetColors = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
std::uint32_t SetColor(std::uint32_t k);

// Fills `sets` in place, one entry per block. A failure is shown as a message box and ends the
// reading; the sets read so far and the failing one stay, none gets its colour.
void ReadTFFile(const std::string& fileName, TaTFSet& sets, TUiHost& host);

}  // namespace veltra
