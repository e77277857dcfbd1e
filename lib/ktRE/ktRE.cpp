/*
 * Colours and styles stretches of a view by driving its selection. A range routine cuts the
 * stretch to its line, selects it, runs the matching selection routine and then restores what was
 * selected before, so each format change goes through FormatSelection. The two cell functions
 * stand apart from this and measure how tabs spread a line over fixed-width cells.
 */
#include "ktRE/ktRE.h"

#include <algorithm>

namespace {

// Selects the stretch cut to its line, applies the format through the selection and puts the
// user's selection back the way a rich edit control is driven: start first, then length.
void FormatRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length,
                 void (*apply)(TRichDocument&, std::uint32_t), std::uint32_t value) {
  const std::size_t start = view.SelStart(), selected = view.SelLength();
  // A line past the last one counts as empty, so column and length both become 0 and
  // FormatSelection returns without a change.
  const std::size_t lineLength = line < view.LineCount() ? view.LineText(line).size() : 0;
  column = std::min(column, lineLength);
  // In a line of 5 characters, column 3 and length 10 select 2 characters. The column is clipped
  // first, so the subtraction cannot wrap below zero.
  RESelectRange(view, line, column, std::min(length, lineLength - column));
  apply(view, value);
  view.SetSelStart(start);
  view.SetSelLength(selected);
}

std::uint8_t StyleOf(std::uint32_t value) { return static_cast<std::uint8_t>(value); }

}  // namespace

std::size_t RELineIndex(const TRichDocument& view, std::size_t line) { return view.LineIndex(line); }

std::size_t RELineFromChar(const TRichDocument& view, std::size_t charIndex) { return view.LineFromChar(charIndex); }

void RESelectRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length) {
  // Setting the start drops the old length to 0, so the length has to come second.
  view.SetSelStart(RELineIndex(view, line) + column);
  view.SetSelLength(length);
}

void RESetSelColor(TRichDocument& view, TREColor color) {
  view.FormatSelection([color](TCharFormat& f) { f.Color = color; });
}

void RESetSelBackColor(TRichDocument& view, TREColor color) {
  view.FormatSelection([color](TCharFormat& f) { f.BackColor = color; });
}

void RESetSelStyle(TRichDocument& view, std::uint8_t style) {
  view.FormatSelection([style](TCharFormat& f) { f.Style = style; });
}

void REAddSelStyle(TRichDocument& view, std::uint8_t style) {
  view.FormatSelection([style](TCharFormat& f) { f.Style = static_cast<std::uint8_t>(f.Style | style); });
}

void REColorRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length, TREColor color) {
  FormatRange(view, line, column, length, RESetSelColor, color);
}

void REBackColorRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length, TREColor color) {
  FormatRange(view, line, column, length, RESetSelBackColor, color);
}

void REStyleRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length, std::uint8_t style) {
  FormatRange(
      view, line, column, length, [](TRichDocument& v, std::uint32_t s) { RESetSelStyle(v, StyleOf(s)); }, style);
}

void REAddStyleRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length,
                     std::uint8_t style) {
  FormatRange(
      view, line, column, length, [](TRichDocument& v, std::uint32_t s) { REAddSelStyle(v, StyleOf(s)); }, style);
}

std::size_t TabStopCells(const TRichDocument& view) {
  std::size_t widest = 0;
  for (std::size_t line = 0; line < view.LineCount(); ++line) {
    const std::string_view text = view.LineText(line);
    if (const auto tab = text.find('\t'); tab != std::string_view::npos) widest = std::max(widest, tab);
  }
  // A view without tabs gives 1, never 0, which matters because CellOf divides by this value.
  return widest + 1;
}

std::size_t CellOf(std::string_view text, std::size_t column, std::size_t tabCells) {
  column = std::min(column, text.size());
  std::size_t cell = 0, pos = 0;
  while (pos < column) {
    const std::size_t tab = std::min(text.find('\t', pos), column);
    if (tab == column) return cell + column - pos;
    // With stops every 8 cells, a tab after 3 characters leads to (3 / 8 + 1) * 8 = 8, and a tab
    // standing at cell 8 leads on to 16.
    cell = ((cell + tab - pos) / tabCells + 1) * tabCells;
    pos = tab + 1;
  }
  return cell;
}
