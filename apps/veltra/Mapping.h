#pragma once
// Veltra's two kinds of positions: alignment columns (gaps counted, the same for every sequence)
// and gapless positions (residue numbers of one sequence), the reading of the three input files
// as one alignment, and the read-out of a selection in the view in both kinds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScoreFile.h"
#include "TFFile.h"
#include "ktSeq/ktSeq.h"
#include "ktio/ktio.h"

class TUiHost;

namespace veltra {

// The gapless position table: for sequence i and alignment column k, the number of residues
// (characters other than the gap characters) in columns 1..k. It is held as one bit per column
// (residue or gap) with the count before every 512 columns, so a large alignment costs it about
// a bit per character rather than four bytes.
class TGaplessTable {
 public:
  TGaplessTable() = default;
  explicit TGaplessTable(const TSeqSet& set);
  bool operator==(const TGaplessTable&) const = default;

  std::size_t size() const { return count_; }
  // The first column (from 1) of sequence i whose count is p, or 0 when no column's is (also
  // for a sequence the table lacks). Since the counts never decrease, for p from 1 to the number
  // of residues it is the column of the p-th residue; p = 0 is column 1 when the sequence starts
  // with a gap.
  std::uint32_t FirstColumnWith(std::uint32_t i, std::uint32_t p) const;

 private:
  static constexpr std::uint32_t kWordsPerBlock = 8;  // 512 columns
  std::uint32_t Length(std::uint32_t i) const { return columns_.empty() ? length_ : columns_[i]; }
  std::size_t FirstWord(std::uint32_t i) const;
  std::size_t FirstBlock(std::uint32_t i) const;

  std::size_t count_ = 0;  // sequences
  // When every sequence has one length, as those of an alignment do, where a sequence's bits
  // and counts start follows from its index and nothing is kept per sequence: an alignment of
  // millions of short records would otherwise need more for this than for its text.
  std::uint32_t length_ = 0;
  std::vector<std::uint32_t> columns_;   // else each sequence's length
  std::vector<std::size_t> firstWord_;   // and where its bits start in words_
  std::vector<std::size_t> firstBlock_;  // and where its counts start in before_
  std::vector<std::uint64_t> words_;     // bit k % 64 of word k / 64: column k + 1 holds a residue
  std::vector<std::uint32_t> before_;    // residues before each block of a sequence
};

// Replaces `set` by the alignment file, then fills `gapless` with its gapless position table
// and reads the binding-site and score files. When the alignment has no sequence or sequences
// of different lengths, a message box says so and nothing else is read: `gapless`, `sets` and
// `conserved` keep what they held. Each reader shows its own failures and the other still runs.
void ReadInFiles(const std::string& alignmentFile, const std::string& siteFile, const std::string& scoreFile,
                 TSeqSet& set, TGaplessTable& gapless, TaTFSet& sets, TConserved& conserved, TUiHost& host,
                 TAlignFormat alignmentFormat = TAlignFormat::Auto);

// Index of the first of the first `count` entries (at most all of them) equal to `value`; -1
// when none is.
std::int32_t IndexOfDWord(const ADWord& values, std::uint32_t value, std::uint32_t count);

// The alignment column (from 1) of gapless position `p` of sequence `i`, or 0 with a message
// box when the position does not occur there (also when the table has no entry `i`).
std::uint32_t AlignedColumn(const TGaplessTable& gapless, std::uint32_t i, std::uint32_t p, TUiHost& host);

// What precedes a sequence's aligned text on its line in the view.
std::string LinePrefix(std::string_view name);

// The read-out of a selection of `length` characters starting at offset `column` of view line
// `line`: nothing unless the line is a sequence's line (`seqLines` holds each sequence's line)
// and the selection starts after its prefix.
std::optional<std::string> SelectionInfo(const TSeqSet& set, const ADWord& seqLines, std::uint32_t line,
                                         std::uint32_t column, std::uint32_t length);

}  // namespace veltra
