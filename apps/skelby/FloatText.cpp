#include "FloatText.h"

namespace skelby {

namespace {

__extension__ typedef unsigned __int128 TWide;  // exact products of up to 111 bits

constexpr TWide Pow10(int n) {
  TWide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

}  // namespace

bool FloatText11(float value, char* out) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  if (bits > std::bit_cast<std::uint32_t>(1.0f)) return false;  // negative, above 1 or not a number
  // value = m / 2^k exactly.
  const std::uint32_t exponent = bits >> 23;
  const std::uint64_t m = exponent == 0 ? (bits & 0x7FFFFFu) : ((bits & 0x7FFFFFu) | 0x800000u);
  const int k = exponent == 0 ? 149 : 150 - static_cast<int>(exponent);
  std::uint64_t ninths = 0;  // value * 10^9 as FloatStr rounds it
  // Below 2^-34 (k >= 58) the value is under 1e-10 and prints as zero.
  if (m != 0 && k < 58) {
    // The decimal exponent e: 10^e <= value < 10^(e+1), from 0 down to -10.
    int e = 0;
    bool tiny = false;
    for (std::uint64_t scaled = m; scaled < (std::uint64_t{1} << k); scaled *= 10) {
      if (e == -10) {
        tiny = true;
        break;
      }
      --e;
    }
    if (!tiny) {
      // 17 significant digits, rounded to nearest with ties to even.
      const TWide n = m * Pow10(16 - e);
      std::uint64_t digits = static_cast<std::uint64_t>(n >> k);
      const TWide rest = n & ((TWide{1} << k) - 1);
      const TWide half = TWide{1} << (k - 1);
      if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
      // Then half up at the ninth decimal.
      const auto unit = static_cast<std::uint64_t>(Pow10(7 - e));  // one ninth decimal in digits
      ninths = (digits + unit / 2) / unit;
    }
  }
  out[0] = static_cast<char>('0' + ninths / 1000000000u);
  out[1] = '.';
  std::uint64_t fraction = ninths % 1000000000u;
  for (int i = 10; i >= 2; --i) {
    out[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return true;
}

TFloatTexts::TFloatTexts() {
  // Every slot starts out holding a true entry, 0 and its text: a mark for "empty" would be the
  // bits of some float (a NaN), which would then be given the empty slot's text.
  TEntry zero{};
  Remember(0.0f, zero);
  entries_.fill(zero);
}

bool TFloatTexts::Remember(float value, TEntry& entry) {
  if (!FloatText11(value, entry.Cell + 1)) return false;
  entry.Cell[0] = '\t';
  entry.Bits = std::bit_cast<std::uint32_t>(value);
  return true;
}

}  // namespace skelby
