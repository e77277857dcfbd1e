#pragma once
// The annotated view laid out as alignment figures in papers are: interleaved blocks of a few
// alignment columns, each line cut to the block's columns, with column numbers.

#include <cstdint>

#include "ktRE/TRichDocument.h"
#include "ktio/ktio.h"

namespace veltra {

// The view as blocks of `columns` alignment columns (at least 1). A line's prefix is its text up
// to and including its first tab (the name, "> " and the tab); the alignment columns follow it.
// For each block, every line in order: its prefix, then
// - on a sequence's line (one of `seqLines`): the block's first column number, right-aligned to
//   the width of the largest, a blank, the block's columns, a blank and its last column number;
// - on any other line (a label line): blanks where the first number and its blank stand, so that
//   each label stays under its residues, then the block's columns; in the last block the line
//   goes on to its end, so that a label running past the alignment's end stays whole.
// A blank line stands between blocks. Every character keeps its format; the numbers, blanks
// and blank lines have the default one. The blocks span the longest sequence's columns (with no
// sequence line, the longest line's); with none at all the lines are given whole, unnumbered.
TRichDocument BlockView(const TRichDocument& view, const ADWord& seqLines, std::uint32_t columns);

}  // namespace veltra
