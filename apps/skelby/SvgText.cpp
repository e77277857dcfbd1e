#include "SvgText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "ktio/cp1252.h"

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

// A character's advance in ems, at least that of common sans-serif faces (the widest of which,
// DejaVu Sans, is what SVG renderers on Linux draw with), so that a text estimated to fit does.
double EmWidth(char32_t c) {
  if (c == U'\u2030') return 1.4;
  if (c == U'\u00C6' || c == U'\u00E6' || c == U'\u0152' || c == U'\u0153') return 1.1;
  if (c >= 0xC0 && c <= 0xFF) return 0.84;  // accented letters, as wide as their base letters
  if (c >= 0x80) return 1.0;
  if (std::string_view("mwMW@%").find(static_cast<char>(c)) != std::string_view::npos) return 1.0;
  if ((c >= 'A' && c <= 'Z' && c != 'I' && c != 'J') ||
      std::string_view("#&+<=>^~").find(static_cast<char>(c)) != std::string_view::npos) {
    return 0.84;
  }
  if (std::string_view("ijlIJftr!'|.,:;` ()[]/\\-").find(static_cast<char>(c)) != std::string_view::npos) return 0.42;
  return 0.64;
}

constexpr char32_t kEllipsis = U'\u2026';

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
  } else {
    out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
}

}  // namespace

std::string Num(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A sequence name shows its bytes as code page 1252, as the windows show them.
TChars NameChars(std::string_view name) {
  TChars chars;
  for (const char c : name) chars.push_back(Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return chars;
}

// A file name is UTF-8, as the file dialogs show it; a byte that is not shows as "?".
TChars FileNameChars(std::string_view name) {
  TChars chars;
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    const auto [code, length] = c < 0x80 ? std::pair<std::uint32_t, std::size_t>{c, 1} : DecodeUtf8(name, i);
    chars.push_back(length > 0 ? code : U'?');
    i += length > 0 ? length : 1;
  }
  return chars;
}

double TextWidth(const TChars& text, double fontSize) {
  double ems = 0;
  for (const char32_t c : text) ems += EmWidth(c);
  return ems * fontSize;
}

// The text cut with an ellipsis so that it takes at most `limit` pixels: its start kept, or with
// keepEnd its end.
TChars Shortened(const TChars& text, double limit, double fontSize, bool keepEnd) {
  if (TextWidth(text, fontSize) <= limit) return text;
  double room = limit - EmWidth(kEllipsis) * fontSize;
  std::size_t kept = 0;
  for (; kept < text.size(); ++kept) {
    room -= EmWidth(keepEnd ? text[text.size() - 1 - kept] : text[kept]) * fontSize;
    if (room < 0) break;
  }
  return keepEnd ? kEllipsis + text.substr(text.size() - kept) : text.substr(0, kept) + kEllipsis;
}

// Characters as XML character data in UTF-8: markup characters escaped, control characters,
// which XML cannot hold, shown as "?".
std::string XmlText(const TChars& text) {
  std::string out;
  for (const char32_t c : text) {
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
        AppendUtf8(out, c < 0x20 || c == 0x7F ? U'?' : c);
    }
  }
  return out;
}

// A text element's content that shows `shown` and gives the whole text as its title.
std::string Titled(const TChars& whole, const TChars& shown) {
  return "<title>" + XmlText(whole) + "</title>" + XmlText(shown);
}

// A tick spacing of 1, 2 or 5 times a power of ten giving about `ticks` ticks over `range`.
double TickSpacing(double range, int ticks) {
  const double raw = range / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw) return factor * power;
  }
  return 10 * power;
}

}  // namespace skelby
