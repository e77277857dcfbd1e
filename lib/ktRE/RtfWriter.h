#pragma once
// Saving the view as RTF: the text, its one font and every character's colours and styles.
//
// One font, the view's Courier New. Its 15 pixels are 11.25 points at 96 dpi, which RTF's half
// points cannot hold; the size is written as \fs22 (the half point below, as the font's whole
// point size, 11, gives). The colour table lists each shown colour (ShownRgb) once, in order of
// first use; entry 0 is left as the automatic colour, so the window text colour is the reader's
// default text colour. Characters of equal format are written together: each stretch of one
// format other than the default is one group, in which a text colour is \cfN, a background is
// written in every form common readers know (\chshdng0\chcbpatN, \cbN and \highlightN, the last
// shown exactly only by readers that take any colour there), and styles are \b, \i, \ul and
// \strike. Every line ends with \par (the last too), so the lines read back are the lines
// written. The page is laid out for the lines as the window shows them: one paragraph tab stop
// (\tx) where the window puts its stops (TabStopCells), so that every line's text after its
// tab starts at one place in any word processor, and a landscape page (\paperw, \paperh,
// \landscape, half-inch margins) at least letter size and as wide as the widest line needs, up
// to 22 inches, the widest that word processors take; longer lines are for blocks. Tabs are
// \tab; backslashes and braces are escaped; bytes below 0x20 and from 0x80 on are \'hh, taken
// as code page 1252.

#include "ktRE/Figure.h"
#include "ktio/OutputFile.h"

// The whole document (and its legend after it), handed to `sink` in pieces of bounded size, byte
// for byte the same for the same document.
void WriteRtf(const TFigure& figure, const TChunkSink& sink);
