/*
 * Cuts the annotated view into interleaved blocks and builds them as a new document, leaving the
 * given one unchanged. BlockView measures the lines first, because the number of blocks and the
 * width of the column numbers both depend on the longest sequence. It then appends one cut line at
 * a time and has CopyFormats bring over the formats of its prefix and its cut. CopyFormats writes
 * to the target's last line, so it has to run right after AppendLine.
 */
#include "Blocks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

namespace veltra {

namespace {

// Where a line's alignment columns start: after its first tab, or at its start without one.
std::size_t BodyStart(std::string_view text) {
  const auto tab = text.find('\t');
  return tab == std::string_view::npos ? 0 : tab + 1;
}

// Built by appending: GCC 12 warns falsely about concatenating with std::to_string.
void AppendRightAligned(std::string& text, std::uint64_t number, std::size_t width) {
  const std::string digits = std::to_string(number);
  // Taking the smaller of the two keeps the unsigned subtraction from wrapping: a number wider
  // than `width` is written whole, and width 0 asks for no padding.
  text.append(width - std::min(width, digits.size()), ' ').append(digits);
}

// Gives the characters of the last line of `to` from column `at` on the formats of `length`
// characters of line `line` of `from` from column `column` on.
void CopyFormats(TRichDocument& to, std::size_t at, const TRichDocument& from, std::size_t line, std::size_t column,
                 std::size_t length) {
  const std::size_t base = to.LineIndex(to.LineCount() - 1) + at;
  from.ForEachRun(line, [&](std::size_t start, std::size_t end, const TCharFormat& format) {
    // The part of the run inside the wanted columns: a run 5..12 with column 8 and length 3 gives
    // 8..11, which lands on the three characters from `at` on.
    const std::size_t a = std::max(start, column), b = std::min(end, column + length);
    if (a >= b || format == TCharFormat{}) return;
    to.Select(base + a - column, b - a);
    to.FormatSelection([&format](TCharFormat& f) { f = format; });
  });
}

}  // namespace

TRichDocument BlockView(const TRichDocument& view, const ADWord& seqLines, std::uint32_t columns) {
  columns = std::max<std::uint32_t>(columns, 1);
  const std::unordered_set<std::uint32_t> numbered(seqLines.begin(), seqLines.end());
  std::size_t alignment = 0, longest = 0;
  for (std::size_t line = 0; line < view.LineCount(); ++line) {
    const std::string_view text = view.LineText(line);
    const std::size_t body = text.size() - BodyStart(text);
    longest = std::max(longest, body);
    if (numbered.contains(static_cast<std::uint32_t>(line))) alignment = std::max(alignment, body);
  }
  if (numbered.empty()) alignment = longest;
  TRichDocument blocks;
  if (alignment == 0) {
    for (std::size_t line = 0; line < view.LineCount(); ++line) {
      blocks.AppendLine(view.LineText(line));
      CopyFormats(blocks, 0, view, line, 0, view.LineText(line).size());
    }
    return blocks;
  }
  const std::size_t width = std::to_string(alignment).size();
  std::string text;
  for (std::size_t first = 1; first <= alignment; first += columns) {
    // With 130 columns in blocks of 60 the blocks are 1..60, 61..120 and 121..130, and `width` is
    // 3.
    const std::size_t last = std::min<std::size_t>(first + columns - 1, alignment);
    if (first > 1) blocks.AppendLine("");
    for (std::size_t line = 0; line < view.LineCount(); ++line) {
      const std::string_view whole = view.LineText(line);
      const std::size_t prefix = BodyStart(whole);
      const std::string_view body = whole.substr(prefix);
      const bool isSequence = numbered.contains(static_cast<std::uint32_t>(line));
      // A line that ends before this block gives an empty cut, as both bounds stop at its size.
      const std::size_t from = std::min(first - 1, body.size());
      const std::size_t to = last == alignment && !isSequence ? body.size() : std::min(last, body.size());
      text.assign(whole.substr(0, prefix));
      if (isSequence) {
        AppendRightAligned(text, first, width);
        text += ' ';
      } else {
        text.append(width + 1, ' ');
      }
      const std::size_t at = text.size();
      text += body.substr(from, to - from);
      if (isSequence) AppendRightAligned(text.append(1, ' '), last, 0);
      blocks.AppendLine(text);
      // Two copies, because the number or its blanks push the cut away from the prefix.
      CopyFormats(blocks, 0, view, line, 0, prefix);
      CopyFormats(blocks, at, view, line, prefix + from, to - from);
    }
  }
  return blocks;
}

}  // namespace veltra
