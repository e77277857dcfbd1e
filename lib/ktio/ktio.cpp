/*
 * Stateless helpers that format numbers, search, filter and split text, and work on raw bytes and
 * packed colours. Positions in the text are 1-based, and the searches return 0 for "not found", so
 * a result must be tested before it is turned into an index. The larger text functions are built
 * from the smaller ones: separators are normalised by replacing, collapsing and then counting
 * characters. Text is handled byte by byte, so a multi-byte character counts as several.
 */
#include "ktio.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string IntStr(std::uint32_t value) { return std::to_string(value); }

std::string FloatStrWD(long double value, std::int32_t width, std::int32_t decimals) {
  if (decimals < 0) decimals = 0;
  std::string text;
  if (std::isnan(value)) {
    text = "Nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-Inf" : "+Inf";
  } else {
    // 17 significant digits first, then half-up rounding of that digit string at the last
    // requested decimal.
    char buf[64];
    // Taking the absolute value keeps the layout fixed: the first digit at 0, sixteen more from 2,
    // the "e" at 18 and the signed exponent from 19.
    std::snprintf(buf, sizeof buf, "%.16Le", std::fabs(value));
    std::string digits;
    digits.push_back(buf[0]);
    digits.append(buf + 2, 16);
    int point = std::atoi(buf + 19) + 1;  // digits before the decimal point
    const int keep = point + decimals;
    std::string kept;
    if (keep < 0) {
      // The value lies wholly below the last decimal wanted, so no digit is kept and only zeros
      // are printed: 0.0001 with two decimals gives "0.00".
      point = -decimals;
    } else if (keep >= 17) {
      kept = digits + std::string(static_cast<std::size_t>(keep - 17), '0');
    } else {
      kept = digits.substr(0, static_cast<std::size_t>(keep));
      if (digits[static_cast<std::size_t>(keep)] >= '5') {
        int i = keep - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
          ++kept[static_cast<std::size_t>(i)];
        } else {
          // The carry ran off the front, or no digit was kept at all: 0.00996 with two decimals
          // has `keep` 0, becomes "1" with `point` -1, and prints "0.01".
          kept.insert(kept.begin(), '1');
          ++point;
        }
      }
    }
    // The sign comes from the unrounded value, so -0.001 with two decimals gives "-0.00".
    if (value < 0) text.push_back('-');
    if (point <= 0) {
      text.push_back('0');
    } else {
      text.append(kept, 0, static_cast<std::size_t>(point));
    }
    if (decimals > 0) {
      text.push_back('.');
      if (point >= 0) {
        text.append(kept, static_cast<std::size_t>(point));
      } else {
        text.append(static_cast<std::size_t>(-point), '0');
        text.append(kept);
      }
    }
  }
  // Pads on the left only; a longer text is never cut.
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

// Nine decimals already take at least 11 characters, so the width of 10 only pads "Nan" and the
// infinities.
std::string FloatStr(long double value) { return FloatStrWD(value, 10, 9); }

// Returns '\0' for a dropped character: a listed one when `remove` is set, an unlisted one
// otherwise.
char FilterChar(bool remove, char c, std::string_view chars) {
  const bool listed = chars.substr(0, 255).find(c) != std::string_view::npos;
  return listed != remove ? c : '\0';
}

std::uint32_t CharPosFrom(char c, std::string_view s, std::uint32_t start) {
  if (start == 0) start = 1;
  if (s.size() < start) return 0;
  const auto p = s.find(c, start - 1);
  return p == std::string_view::npos ? 0 : static_cast<std::uint32_t>(p + 1);
}

// Searches backwards from `start`: in "a,b,c" a comma sought from 3 is found at 2. A `start` past
// the end gives 0 instead of searching from the end.
std::uint32_t CharPosBack(char c, std::string_view s, std::uint32_t start) {
  if (start == 0) start = 1;
  if (s.size() < start) return 0;
  const auto p = s.rfind(c, start - 1);
  return p == std::string_view::npos ? 0 : static_cast<std::uint32_t>(p + 1);
}

std::uint32_t CharCount(char c, std::string_view s) {
  std::uint32_t n = 0;
  for (char x : s) n += (x == c);
  return n;
}

std::uint32_t StrPosFrom(std::string_view s, std::string_view sub, std::uint32_t start) {
  if (s.empty() || sub.empty() || sub.size() > s.size()) return 0;
  if (start == 0) start = 1;
  // The last position where `sub` still fits; the size check above keeps this subtraction from
  // wrapping.
  const std::size_t lastStart = s.size() - sub.size() + 1;
  if (start > lastStart) return 0;
  const auto p = s.find(sub, start - 1);
  return p == std::string_view::npos ? 0 : static_cast<std::uint32_t>(p + 1);
}

namespace {
// Membership table of a character list, as FilterChar sees it (first 255 characters).
std::array<bool, 256> CharTable(std::string_view chars) {
  std::array<bool, 256> table{};
  for (char c : chars.substr(0, 255)) table[static_cast<unsigned char>(c)] = true;
  return table;
}
}  // namespace

std::string FilterChars(bool remove, std::string_view s, std::string_view chars) {
  const auto listed = CharTable(chars);
  // Every character is written and only the kept ones advance: no branch to mispredict.
  std::string out(s.size(), '\0');
  std::size_t n = 0;
  for (char c : s) {
    out[n] = c;
    // NUL is dropped in both modes, in line with FilterChar, where '\0' means "dropped".
    n += static_cast<std::size_t>(c != '\0' && listed[static_cast<unsigned char>(c)] != remove);
  }
  out.resize(n);
  return out;
}

std::string ReplaceChars(std::string_view s, char c, std::string_view chars) {
  std::array<bool, 256> listed{};
  for (char x : chars) listed[static_cast<unsigned char>(x)] = true;
  std::string out(s);
  for (char& x : out) {
    if (listed[static_cast<unsigned char>(x)]) x = c;
  }
  return out;
}

std::string CollapseRuns(std::string_view s, char c) {
  std::string out;
  out.reserve(s.size());
  for (char x : s) {
    if (x == c && !out.empty() && out.back() == c) continue;
    out.push_back(x);
  }
  return out;
}

// With separators ",;" the text ",;a;b," becomes ",a,b," and then "a,b", with two fields.
// `separators` must not be empty unless `s` is.
std::string NormalizeSeparators(std::string_view s, std::string_view separators, std::uint32_t& fieldCount) {
  fieldCount = 0;
  if (s.empty()) return {};
  const char k = separators[0];
  std::string t = CollapseRuns(ReplaceChars(s, k, separators), k);
  std::uint32_t n = CharCount(k, t);
  if (n > 0) {
    if (t.back() == k) {
      t.pop_back();
      --n;
    }
    // Text made only of separators is empty by now with `n` at 0, so this test also guards
    // front().
    if (n > 0 && t.front() == k) {
      t.erase(0, 1);
      --n;
    }
  }
  fieldCount = n > 0 ? n + 1 : (t.empty() ? 0 : 1);
  return t;
}

std::string UpperCaseAscii(std::string_view s) {
  std::string out(s);
  UpperCaseAsciiInPlace(out.data(), out.size());
  return out;
}

void UpperCaseAsciiInPlace(char* s, std::size_t n) {
  // Branch-free so that the loop vectorises.
  for (std::size_t i = 0; i < n; ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    // The unsigned subtraction wraps for anything below 'a', so one comparison covers both ends of
    // the range; bytes above 'z' stay unchanged too.
    s[i] = static_cast<char>(u - (static_cast<unsigned char>(u - 'a') < 26 ? 32 : 0));
  }
}

// Empty text stays empty instead of becoming all padding.
std::string PadTo(std::string_view s, char c, std::uint32_t length) {
  std::string out(s);
  if (!out.empty() && out.size() < length) out.append(length - out.size(), c);
  return out;
}

std::string CopyRange(std::string_view s, std::int32_t first, std::int32_t last) {
  // 64-bit arithmetic keeps extreme bounds from overflowing.
  const std::int64_t count = static_cast<std::int64_t>(last) - first + 1;
  if (count < 1) return {};
  const std::int64_t from = first < 1 ? 1 : first;
  if (from > static_cast<std::int64_t>(s.size())) return {};
  return std::string(s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count)));
}

// Splits at the first `c` only. `s` must not view `before`, which is overwritten before the rest
// of `s` is read.
bool SplitAtChar(std::string_view s, char c, std::string& before, std::string& after) {
  const auto p = s.find(c);
  if (p == std::string_view::npos) {
    before.clear();
    after.clear();
    return false;
  }
  before.assign(s.substr(0, p));
  after.assign(s.substr(p + 1));
  return true;
}

// Empty input returns 0 and leaves `parts` as it was, so go by the returned count. Otherwise empty
// fields are kept: "a,b," gives three parts.
std::uint32_t SplitByChar(std::string_view s, char c, AString& parts) {
  if (s.empty()) return 0;
  parts.clear();
  std::size_t from = 0;
  for (;;) {
    const auto p = s.find(c, from);
    if (p == std::string_view::npos) {
      parts.emplace_back(s.substr(from));
      break;
    }
    parts.emplace_back(s.substr(from, p - from));
    from = p + 1;
  }
  return static_cast<std::uint32_t>(parts.size());
}

std::string ColumnChars(const AString& strings, std::uint32_t col, char fill, bool strict) {
  if (strings.empty() || col == 0) return {};
  // In strict mode a column that no string reaches gives an empty result instead of a row of
  // `fill`.
  if (strict) {
    bool reached = false;
    for (const auto& s : strings) reached = reached || s.size() >= col;
    if (!reached) return {};
  }
  std::string out;
  out.reserve(strings.size());
  for (const auto& s : strings) out.push_back(s.size() >= col ? s[col - 1] : fill);
  return out;
}

std::uint32_t DistinctCharCount(std::string_view s) {
  std::array<bool, 256> seen{};
  std::uint32_t n = 0;
  for (char c : s) {
    auto& slot = seen[static_cast<unsigned char>(c)];
    if (!slot) {
      slot = true;
      ++n;
    }
  }
  return n;
}

void* OffsetPtr(void* p, std::int32_t offset) { return static_cast<std::uint8_t*>(p) + offset; }

const void* OffsetPtr(const void* p, std::int32_t offset) { return static_cast<const std::uint8_t*>(p) + offset; }

void FillBytes(void* dest, std::uint8_t value, std::int32_t count) {
  // A negative count would turn into a huge size in the cast, so it does nothing, like zero.
  if (count > 0) std::memset(dest, value, static_cast<std::size_t>(count));
}

// The two ranges must not overlap, as memcpy requires.
void CopyBytesAt(const void* src, void* dest, std::int32_t srcOffset, std::int32_t destOffset, std::int32_t count) {
  if (count > 0) std::memcpy(OffsetPtr(dest, destOffset), OffsetPtr(src, srcOffset), static_cast<std::size_t>(count));
}

void PutByte(void* dest, std::int32_t offset, std::uint8_t value) {
  *static_cast<std::uint8_t*>(OffsetPtr(dest, offset)) = value;
}

// Red is in the lowest byte: 0x336699 has red 0x99, green 0x66 and blue 0x33.
std::uint8_t RedOf(std::uint32_t colour) { return static_cast<std::uint8_t>(colour & 0xFF); }
std::uint8_t GreenOf(std::uint32_t colour) { return static_cast<std::uint8_t>((colour >> 8) & 0xFF); }
std::uint8_t BlueOf(std::uint32_t colour) { return static_cast<std::uint8_t>((colour >> 16) & 0xFF); }
