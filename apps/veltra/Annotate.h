#pragma once
// Writing the alignment into Veltra's view and marking it: each binding site underlined and
// coloured in its sequence's line with its residues in bold (matching the site string) or struck
// out (not matching), its label in dot-filled label lines under the sequence, and the conserved
// windows with a yellow background.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Mapping.h"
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
// each end that is missing. std::bad_alloc when a sequence's label lines would need more memory
// than the machine has left for them (before they are made, not after they have used it up).
void AnnotateSites(const TSeqSet& set, const TaTFSet& sets, TRichDocument& view, const TGaplessTable& gapless,
                   ADWord& seqLines, TUiHost& host);

// Gives every window whose ticked scores (`criteriaOn`, one byte per score) are all below their
// thresholds a yellow background in every sequence's line. Sequences without an entry in
// `seqLines` are left alone.
void MarkConservedWindows(const TSeqSet& set, TRichDocument& view, const TConserved& conserved, const AByte& criteriaOn,
                          const ADWord& seqLines);

// The label lines of one sequence of `n` columns: each label goes to the first line that holds
// only dots under it, a new line when none does. A label starts its search at the lowest line
// that still has a dot in each of its columns, not at the first line, so a stack of labels at
// one column costs each label one step. The lines are kept as the view will hold them, each
// with its prefix and its break, end to end in blocks of up to 1 MB (or one line) that the view
// then takes as they are: a large stack is neither copied as it grows nor into the view.
class TLabelStack {
 public:
  // `prefix`: what each line starts with; `room`: the characters the lines may take in all,
  // prefixes and breaks not counted.
  TLabelStack(std::string_view prefix, std::uint32_t n, std::uint64_t room)
      : prefix_(prefix),
        n_(n),
        room_(room),
        linesPerBlock_(std::max<std::size_t>(1, (std::size_t{1} << 20) / Stride())) {}
  // Puts the label under column c (from 1, at most n). One that runs past the sequence's end
  // needs dots only in the columns a line holds: columns past the line's end are free, and the
  // line grows to take it. A fresh line takes any label, so placing always ends. The first call
  // opens the first line even for an empty label, which needs no room and opens no other.
  // False, with nothing placed, when the label needs a line that there is no room for.
  bool Place(std::uint32_t c, std::string_view label);
  // The lines in blocks, each line the prefix, its text and a break; the stack keeps nothing.
  std::vector<std::string> TakeBlocks();

 private:
  bool AddLine();
  // The n columns of line k, and what the line holds past them.
  char* Columns(std::size_t k) {
    return blocks_[k / linesPerBlock_].data() + (k % linesPerBlock_) * Stride() + prefix_.size();
  }
  std::size_t Stride() const { return prefix_.size() + n_ + 1; }
  std::string_view Tail(std::size_t k) const;

  std::string prefix_;
  std::uint32_t n_;
  std::uint64_t room_;
  std::size_t linesPerBlock_;
  std::vector<std::string> blocks_;
  std::size_t lines_ = 0;
  // The columns of the lines that labels past the sequence's end made longer, past the n.
  std::map<std::size_t, std::string> tails_;
  // For each column up to the last one a label has taken (from 0 for column 1): the first line
  // where it is still a dot. Every line before it holds a label's character there, so no label
  // over that column can go there. A byte a column while there are fewer than 256 lines, as
  // there nearly always are, then 4 (wide_); rather than a hash node of some 40 per column
  // taken: a long sequence with labels all along it takes them nearly everywhere.
  class TFirstFree {
   public:
    std::size_t size() const { return wide_.empty() ? narrow_.size() : wide_.size(); }
    std::uint32_t operator[](std::size_t x) const { return wide_.empty() ? narrow_[x] : wide_[x]; }
    void Set(std::size_t x, std::uint32_t line);
    void Grow(std::size_t columns);
    void Clear();

   private:
    std::vector<std::uint8_t> narrow_;
    std::vector<std::uint32_t> wide_;
  };
  TFirstFree firstFree_;
};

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
