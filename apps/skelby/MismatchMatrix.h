#pragma once
// The mismatch of every pair over the whole alignment: the one window of a run whose window
// and step are the alignment's length, scored as the report scores it, bit for bit, with the
// number of positions the gap-free value rests on. Written as a PHYLIP distance matrix (square
// or lower triangle) or as a long table of one line per pair.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MismatchEngine.h"
#include "ktSeq/ktSeq.h"
#include "ktio/OutputFile.h"
#include "ktio/Shard.h"

namespace skelby {

struct TPairDistance {
  float WithGaps = 0;
  float WithoutGaps = 0;
  std::uint32_t Sites = 0;  // positions where neither sequence holds a gap
};

// The columns of `set` in which no sequence holds a gap, names kept: the set of complete deletion,
// whose matrix leaves out for every pair and both values every column with a gap in any sequence.
TSeqSet WithoutGapColumns(const TSeqSet& set);

// A set prepared for scoring whole pairs: besides the score table, every sequence as bit planes
// of its codes' classes (codes that score alike against every code), its gaps and its ambiguous
// codes (those that score above 0 against themselves), 64 positions a word. Two codes of
// different classes of which neither is ambiguous score 1, of one class 0, so only the ambiguous
// positions are looked up; the positions that score above 0 are added
// in order, the ones between two ambiguous positions as a run. Adding 0 to a sum that is not
// negative changes none of its bits, so that is the report's sum of every position in order.
class TWholeScorer {
 public:
  TWholeScorer(const TSeqSet& set, TSeqType type, unsigned threads = 1);

  std::uint32_t SeqCount() const { return table_.SeqCount(); }
  std::uint32_t SeqLength() const { return table_.SeqLength(); }
  // The pair (a, b); the scanner serves alignments longer than kExactLength, which the report
  // sums exactly.
  TPairDistance Score(std::uint32_t a, std::uint32_t b, TPairScanner& scanner) const;

 private:
  struct TSums {
    float Total = 0, GapFree = 0;
    std::uint64_t Gaps = 0;  // positions where either holds a gap
  };
  TSums OrderedSums(std::uint32_t a, std::uint32_t b) const;

  TScoreTable table_;
  unsigned planes_ = 0;  // bits of the largest class
  std::size_t words_ = 0;
  std::size_t stride_ = 0;           // words per 64 positions: the planes, the gaps, the ambiguous
  std::vector<std::uint64_t> bits_;  // per sequence, per word
};

// Pairs first .. first + count - 1, in pair order, into out, on as many threads as scanners.
void ScorePairs(const TWholeScorer& scorer, std::uint64_t first, std::uint64_t count, TScanners& scanners,
                TPairDistance* out);

enum class TMatrixFormat { Square, Lower, Long };
enum class TMeasure { WithGaps, WithoutGaps };

struct TMatrixOptions {
  TMatrixFormat Format = TMatrixFormat::Square;
  TMeasure Measure = TMeasure::WithoutGaps;  // of the PHYLIP formats and of Kept
  unsigned Threads = 0;                      // 0: one per core
  // Only this piece of the pairs, cut at rows in the lower triangle (not the square one).
  TShard Shard;
  // Bytes of pair values held at once, where the format lets them pass on.
  std::size_t MemoryBudget = std::size_t{32} << 20;
  std::function<void(double)> Progress;  // the part of the pairs done, 0 to 1
  std::vector<float>* Kept = nullptr;    // when set, receives the measure of every pair in pair order
};

// The matrix of a set of at least two sequences of one length, its rows labelled by `names`
// (one per sequence; for the PHYLIP forms plain words of at most kPhylipStrictNameLength
// characters), passed to `sink` piece by piece. With complete
// deletion the set must keep at least one column.
void BuildMismatchMatrix(const TSeqSet& set, TSeqType type, const std::vector<std::string>& names,
                         const TMatrixOptions& options, const TChunkSink& sink);

}  // namespace skelby
