#pragma once
// Saving the view as one standalone HTML page that a browser shows as the window does.
//
// The lines go into one <pre> in the view's font and size, with the window's tab stops
// (tab-size: every TabStopCells characters), so that the text after each name starts at one
// place. Each stretch of one format other than the default is a <span> whose inline style gives
// its colour and background as shown (ShownRgb, as #rrggbb) and its styles (bold, italic,
// underline, line-through); spans end at the end of their line, so every line stands on its own.
// The page is pure ASCII (TMarkupOut): &, <, > and " are escaped, bytes from 0x80 on are the
// characters of code page 1252 as numeric references, and the control bytes other than tab are
// shown as the Unicode control pictures (U+2400 on), as no browser would show them at all. The
// tab stops are the view's; a legend's lines hold no tab.

#include <string_view>

#include "ktRE/Figure.h"
#include "ktio/OutputFile.h"

// The whole document (and its legend after it) as a page titled `title`, handed to `sink` in
// pieces of bounded size.
void WriteHtml(const TFigure& figure, std::string_view title, const TChunkSink& sink);
