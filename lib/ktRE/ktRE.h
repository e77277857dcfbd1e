#pragma once
// The routines Veltra marks its view with: lines and character indexes, the selection, and
// formatting a stretch given by line, column and length while the user's selection stays.
//
// A stretch is cut at the end of its line: a column past the line's end marks nothing, and a
// length that runs past it marks up to the end of the line, never the break or the next line
// (a window that reaches past the alignment's last column must not colour the line below). A
// line past the last one marks nothing. The selection routines, which work on character
// indexes, do reach across lines where the selection does.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ktRE/TRichDocument.h"

// The index of the line's first character; the end of the text for a line past the last.
std::size_t RELineIndex(const TRichDocument& view, std::size_t line);
// The line that holds the character; an index past the end counts as the end of the text.
std::size_t RELineFromChar(const TRichDocument& view, std::size_t charIndex);
// Selection start = RELineIndex(line) + column, then selection length = length (both clipped to
// the end of the text).
void RESelectRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length);

void RESetSelColor(TRichDocument& view, TREColor color);
void RESetSelBackColor(TRichDocument& view, TREColor color);
// The selected characters get exactly this style set.
void RESetSelStyle(TRichDocument& view, std::uint8_t style);
// Each selected character keeps its styles and gains these (on a selection of one style set,
// that set united with these, as a rich edit control does).
void REAddSelStyle(TRichDocument& view, std::uint8_t style);

void REColorRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length, TREColor color);
void REBackColorRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length, TREColor color);
void REStyleRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length, std::uint8_t style);
void REAddStyleRange(TRichDocument& view, std::size_t line, std::size_t column, std::size_t length, std::uint8_t style);

// How the view's lines are laid out in cells of the fixed-pitch font, alike in the window and in
// every saved form: a character takes one cell, and a tab runs to the next tab stop. Tab stops
// lie every TabStopCells(view) cells: one past the widest text before any line's first tab (a
// sequence's name with its "> "), so that every line's text after its tab starts at one place.
std::size_t TabStopCells(const TRichDocument& view);
// The cells taken by the first `column` characters of a line.
std::size_t CellOf(std::string_view text, std::size_t column, std::size_t tabCells);
