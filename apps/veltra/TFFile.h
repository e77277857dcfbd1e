#pragma once
// The binding-site definition file: named sets of sites, each placed on a sequence of the
// alignment at a residue position, with a label and a site string or length.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ktio/ktio.h"

class TUiHost;

namespace veltra {

enum : std::uint8_t { kMatchDirect = 0, kMatchCaseSensitive = 1, kMatchLength = 2 };

struct TTFSet {
  std::string Name;
  std::uint32_t Color = 0;  // red in the low byte
  std::uint8_t MatchType = kMatchDirect;
  std::string Comment;
  AString SeqNames;
  ADWord Positions;
  AString Labels;
  AString Sites;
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
