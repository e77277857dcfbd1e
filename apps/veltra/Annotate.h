#pragma once
// Writing the alignment into Veltra's view and marking it: each binding site underlined and
// coloured in its sequence's line with its residues in bold (matching the site string) or struck
// out (not matching), its label in dot-filled label lines under the sequence, and the conserved
// windows with a yellow background.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "ScoreFile.h"
#include "TFFile.h"
#include "ktRE/TRichDocument.h"
#include "ktSeq/ktSeq.h"
#include "ktio/ktio.h"

class TUiHost;

namespace veltra {

// The background of a conserved window.
inline constexpr TREColor kConservedBackColor = 0x00FFFF;

// Appends each sequence's line (prefix and aligned text), then its label lines, and marks the
// sites of `sets` that name it; `seqLines` becomes the view line of each sequence. With no
// sequence or no binding-site set nothing is written and `seqLines` keeps what it held. A site
// whose first or last residue is not in `gapless` is skipped after AlignedColumn's message for
// each end that is missing.
void AnnotateSites(const TSeqSet& set, const TaTFSet& sets, TRichDocument& view, const AADWord& gapless,
                   ADWord& seqLines, TUiHost& host);

// Gives every window whose ticked scores (`criteriaOn`, one byte per score) are all below their
// thresholds a yellow background in every sequence's line. Sequences without an entry in
// `seqLines` are left alone.
void MarkConservedWindows(const TSeqSet& set, TRichDocument& view, const TConserved& conserved, const AByte& criteriaOn,
                          const ADWord& seqLines);

// The first run of capitals A..Z: its start (from 1) and length; (0, 0) when there is none.
std::pair<std::uint32_t, std::uint32_t> FindUpperRun(std::string_view text);
// `n` copies of `c`.
std::string FillString(char c, std::uint32_t n);
// Whether the text has at least start + n characters and those at start .. start + n - 1 (from
// 1; n = 0 counts as 1) are all `c`.
bool IsFilledWith(std::string_view text, char c, std::uint32_t start, std::uint32_t n);
// Writes `piece` over the text from `start` on (from 1; below 1 counts as 1, past the end as
// the end + 1), growing the text where the piece runs past its end.
void OverwriteAt(std::string& text, std::int64_t start, std::string_view piece);

}  // namespace veltra
