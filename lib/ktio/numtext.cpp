/*
 * Turns typed text into numbers, with an empty optional for text that is refused. Both 32-bit
 * whole-number readers go through TextToInt64 and differ in what they do with a value too large
 * for 32 bits: one cuts it, the other refuses it. Real numbers take a separate path, which strips
 * blanks and sign by hand and leaves the rest to std::from_chars. No state is kept between calls.
 */
#include "numtext.h"

#include <charconv>
#include <limits>

namespace {
int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  // A digit too large for the base is refused like any other character: 'a' is 10 in base 16 but
  // -1 in base 10.
  return v < base ? v : -1;
}
}  // namespace

std::optional<std::int64_t> TextToInt64(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A lone sign or prefix, such as "-", "$" or "0x", ends here.
  if (i == text.size()) return std::nullopt;
  // Accumulate the magnitude as unsigned; the negative range reaches one further.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i], base);
    if (d < 0) return std::nullopt;
    const auto b = static_cast<std::uint64_t>(base);
    // Tested before multiplying, so the magnitude cannot wrap. For 9223372036854775808 without a
    // minus, the last digit gives (limit - 8) / 10 = 922337203685477579, below the
    // 922337203685477580 read so far, so it is refused; a last 7 still fits.
    if (magnitude > (limit - static_cast<std::uint64_t>(d)) / b) return std::nullopt;
    magnitude = magnitude * b + static_cast<std::uint64_t>(d);
  }
  // Negated while unsigned, because 2^63 has no positive signed counterpart.
  if (negative) return static_cast<std::int64_t>(0 - magnitude);
  return static_cast<std::int64_t>(magnitude);
}

std::optional<std::uint32_t> TextToUInt32Low(std::string_view text) {
  const auto v = TextToInt64(text);
  if (!v) return std::nullopt;
  // 4294967296 gives 0 here, where TextToDWord gives no value.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(*v) & 0xFFFFFFFFu);
}

std::optional<std::uint32_t> TextToDWord(std::string_view text) {
  const auto v = TextToInt64(text);
  if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(*v) & 0xFFFFFFFFu);
}

std::optional<long double> TextToReal(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  std::string_view t = text.substr(first, last - first);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  // from_chars takes no sign of its own and no "inf"/"nan" words here: digits must lead.
  if (t.empty() || !(t[0] == '.' || (t[0] >= '0' && t[0] <= '9'))) return std::nullopt;
  long double value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so the end is compared too: "1.5x" is
  // refused.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return negative ? -value : value;
}
