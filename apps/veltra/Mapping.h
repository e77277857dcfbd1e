#pragma once
// Veltra's two kinds of positions: alignment columns (gaps counted, the same for every sequence)
// and gapless positions (residue numbers of one sequence), the reading of the three input files
// as one alignment, and the read-out of a selection in the view in both kinds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ScoreFile.h"
#include "TFFile.h"
#include "ktSeq/ktSeq.h"
#include "ktio/ktio.h"

class TUiHost;

namespace veltra {

// Replaces `set` by the alignment file, then fills `gapless` with its gapless position table
// and reads the binding-site and score files. When the alignment has no sequence or sequences
// of different lengths, a message box says so and nothing else is read: `gapless`, `sets` and
// `conserved` keep what they held. Each reader shows its own failures and the other still runs.
void ReadInFiles(const std::string& alignmentFile, const std::string& siteFile, const std::string& scoreFile,
                 TSeqSet& set, AADWord& gapless, TaTFSet& sets, TConserved& conserved, TUiHost& host);

// Index of the first of the first `count` entries (at most all of them) equal to `value`; -1
// when none is.
std::int32_t IndexOfDWord(const ADWord& values, std::uint32_t value, std::uint32_t count);

// The alignment column (from 1) of gapless position `p` of sequence `i`, or 0 with a message
// box when the position does not occur there (also when the table has no entry `i`).
std::uint32_t AlignedColumn(const AADWord& gapless, std::uint32_t i, std::uint32_t p, TUiHost& host);

// What precedes a sequence's aligned text on its line in the view.
std::string LinePrefix(std::string_view name);

// The read-out of a selection of `length` characters starting at offset `column` of view line
// `line`: nothing unless the line is a sequence's line (`seqLines` holds each sequence's line)
// and the selection starts after its prefix.
std::optional<std::string> SelectionInfo(const TSeqSet& set, const ADWord& seqLines, std::uint32_t line,
                                         std::uint32_t column, std::uint32_t length);

}  // namespace veltra
