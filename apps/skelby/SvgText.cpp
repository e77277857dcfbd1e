#include "SvgText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace skelby {

namespace {

// The code point of the UTF-8 sequence at s[i] and its length, or length 0 when the bytes
// there are not one that XML accepts.
std::pair<std::uint32_t, std::size_t> DecodeUtf8(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > s.size()) return {0, 0};
  std::uint32_t code = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (c & 0x3Fu);
  }
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) && code != 0xFFFE &&
                     code != 0xFFFF;
  return {code, valid ? length : 0};
}

}  // namespace

std::string Num(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string XmlText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t length = DecodeUtf8(s, i).second;
      out.append(length > 0 ? s.substr(i, length) : "?");
      i += length > 0 ? length : 1;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

std::string Shortened(std::string_view s, std::size_t limit) {
  std::size_t characters = 0, cut = 0;
  for (std::size_t i = 0; i < s.size(); ++characters) {
    if (characters + 1 == limit) cut = i;
    const std::size_t length = static_cast<unsigned char>(s[i]) >= 0x80 ? DecodeUtf8(s, i).second : 1;
    i += length > 0 ? length : 1;
  }
  if (characters <= limit) return std::string(s);
  return std::string(s.substr(0, cut)) + "\xE2\x80\xA6";
}

double TickSpacing(double range, int ticks) {
  const double raw = range / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw) return factor * power;
  }
  return 10 * power;
}

}  // namespace skelby
