/*
 * Converts both ways between code page bytes and Unicode through one table for 0x80 to 0x9F;
 * outside that range a byte equals its character's number.
 */
#include "ktio/cp1252.h"

#include <array>

namespace {

// 0x80..0x9F; 0 where the code page leaves the byte undefined.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
  return byte;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t character) {
  // Character 0x81 passes, as its byte stands for itself; 0x80 fails, as that byte means 0x20AC.
  if (character < 0x100 && Cp1252ToUnicode(static_cast<unsigned char>(character)) == character) {
    return static_cast<unsigned char>(character);
  }
  // Character 0 has already returned above, so it cannot match the table's zero entries.
  for (unsigned b = 0x80; b < 0xA0; ++b) {
    if (kHigh[b - 0x80] == character) return static_cast<unsigned char>(b);
  }
  return std::nullopt;
}
