#pragma once
// Saving the view as one SVG picture with real text: what the window shows, for figures that
// stay editable in a drawing program.
//
// Every line is a row of the view's font in cells of one fixed width, as the window lays it
// out (a tab runs to the next of the view's tab stops, TabStopCells); the picture is sized to
// the widest line and the number of lines, with a margin around. Letters of one ink (colour as
// shown by ShownRgb, bold, italic) that follow one another without a tab are one <text> element
// placed at its first cell, whatever lies under or over them; a background is one <rect> under
// its cells, and underline and strike-out are thin <rect> lines in the text's colour, so that
// every renderer shows them; each of these spans every neighbouring stretch it covers, so that
// a large view stays far below the million elements that rsvg-convert loads at most. The font is
// named as Courier New with the fonts of the same advance after it, so that the letters of a
// text fall into their cells. The text is escaped as the HTML page's is (TMarkupOut): the file
// is pure ASCII and well-formed XML whatever the names hold.

#include <string_view>

#include "ktRE/Figure.h"
#include "ktio/OutputFile.h"

// The whole document (and its legend after it) as a picture titled `title`, handed to `sink` in
// pieces of bounded size.
void WriteSvg(const TFigure& figure, std::string_view title, const TChunkSink& sink);
