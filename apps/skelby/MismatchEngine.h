#pragma once
// The sliding-window mismatch measure: per-position scores, the scan of one pair window by
// window, and all pairs of a set for one window length with the averages over the pairs.
// Every value is a 32-bit float. In windows short enough that a 32-bit sum of whole quarters
// is exact, every sum is formed in window order and every addition and division is rounded to
// 32 bits, so the results are the same bits as summing position by position; the fast paths
// below rely on that only where it provably holds. Longer windows are summed exactly and
// rounded once, which gives the same bits wherever the 32-bit sum would have been exact.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ktSeq/ktSeq.h"
#include "ktio/HugePage.h"
#include "ktio/ktio.h"

namespace skelby {

enum class TSeqType { Nucleotide, Protein };

inline constexpr char kGap = '-';

// Mismatch of two nucleotide characters with IUPAC ambiguity codes, from 0 to 1.
float CompareNucleotides(char a, char b);
// Whether two protein characters differ (case aside).
bool CompareResidues(char a, char b);
// The score of one position for the given data.
float CompareAt(TSeqType type, char a, char b);

// Sums whose every term is a whole number of quarters stay exact in a 32-bit float while the
// number of quarters fits in its 24-bit mantissa: windows up to this length are summed in
// order, longer ones exactly.
inline constexpr std::uint32_t kExactLength = 1u << 22;

// `sum / divisor` rounded once to 32 bits. Inline: the scans call it for every value.
inline float Quotient(float sum, std::uint64_t divisor) {
  // Up to 2^24 the divisor is exact as a float and the float division rounds once. Above, the
  // true quotient of a float by a whole number up to 2^39 (pair counts of up to a million
  // sequences) is either a halfway point between two floats or further from one than 2^-64
  // of itself, so rounding it to the 64-bit mantissa of long double first changes nothing.
  if (divisor <= (1u << 24)) return sum / static_cast<float>(divisor);
  return static_cast<float>(static_cast<long double>(sum) / static_cast<long double>(divisor));
}

// Scores as whole numbers of this fraction: every score is 0 or at least 1/16, so a float
// score is a whole number of them, and the sum over a window of up to 2^32 positions fits in
// 64 bits.
inline constexpr int kUnitBits = 30;
// `units * 2^-kUnitBits / divisor` rounded once to 32 bits; needs units <= divisor << kUnitBits.
float UnitQuotient(std::uint64_t units, std::uint64_t divisor);

// Where the windows of one length lie: window w covers positions w * Step .. w * Step +
// Length - 1 (from 0) of the sequences, padded at the end with PadCount gap characters.
struct TWindowPlan {
  std::uint32_t SeqLength = 0;
  std::uint32_t Step = 1;
  std::uint32_t Length = 1;
  std::uint32_t Count = 0;
  std::uint32_t PadCount = 0;

  std::uint64_t Start(std::uint32_t window) const { return std::uint64_t{window} * Step; }
};
// Needs 1 <= length <= seqLength and step >= 1.
TWindowPlan PlanWindows(std::uint32_t seqLength, std::uint32_t step, std::uint32_t length);

struct TPairScan {
  std::uint32_t First = 0;
  std::uint32_t Second = 0;
  ASingle WithGaps;
  ASingle WithoutGaps;
};

// All results of one window length, pair by pair.
struct TScanBlock {
  std::uint32_t WindowLength = 0;
  std::uint32_t SequenceLength = 0;
  std::uint32_t PadCount = 0;
  std::vector<TPairScan> Pairs;
  ASingle AvgWithGaps;
  ASingle AvgWithoutGaps;
  std::uint32_t WindowCount = 0;
};

// A sequence set prepared for scanning: every sequence as small character codes and the
// score and gap flags of every pair of codes.
class TScoreTable {
 public:
  // Coded on up to `threads` threads: the same table on any number.
  TScoreTable(const TSeqSet& set, TSeqType type, unsigned threads = 1);

  std::uint32_t SeqCount() const { return static_cast<std::uint32_t>(codes_.size()); }
  std::uint32_t SeqLength() const { return seqLength_; }
  const std::vector<std::uint8_t>& Codes(std::uint32_t seq) const { return codes_[seq]; }
  // What a position holding the codes a and b adds to the sums of a window.
  struct TCell {
    float Score = 0;
    float GapFreeScore = 0;             // the score where neither is a gap, else 0
    std::uint32_t Quarters = 0;         // Score * 4, when that is a whole number
    std::uint32_t GapFreeQuarters = 0;  // GapFreeScore * 4, likewise
    std::uint32_t GapFree = 0;          // 1 where neither is a gap
    std::uint32_t Odd = 0;              // 1 where Score is not a whole number of quarters
    std::uint32_t Units = 0;            // Score in units of 2^-kUnitBits
    std::uint32_t GapFreeUnits = 0;     // GapFreeScore likewise
  };
  const TCell& Cell(std::uint8_t a, std::uint8_t b) const { return Cells()(a, b); }
  // The cells as a value: a loop that keeps it in registers reads each cell with one load.
  struct TCells {
    const TCell* Data;
    unsigned Shift;
    const TCell& operator()(std::uint8_t a, std::uint8_t b) const { return Data[(std::size_t{a} << Shift) | b]; }
  };
  TCells Cells() const { return {cells_.data(), shift_}; }
  // A padded position: gap against gap.
  const TCell& PadCell() const { return padCell_; }
  // Where there are at most 16 codes, each cell in a byte, 16 cells (codes b) to a row (code a),
  // for looking up a vector of positions at once; else null.
  const std::uint8_t* CellBytes() const { return shift_ <= kCellByteShift ? cellBytes_.data() : nullptr; }
  // The parts of a cell's byte.
  static constexpr unsigned kGapFreeQuartersShift = 3;
  static constexpr unsigned kGapFreeShift = 6;
  static constexpr unsigned kOddShift = 7;

 private:
  static constexpr unsigned kCellByteShift = 4;
  static TCell MakeCell(TSeqType type, char a, char b);

  std::vector<std::vector<std::uint8_t>> codes_;
  std::uint32_t seqLength_ = 0;
  unsigned shift_ = 0;  // codes are below 2^shift_
  std::vector<TCell> cells_;
  std::array<std::uint8_t, 1u << (2 * kCellByteShift)> cellBytes_{};
  TCell padCell_;
};

// Windows of one pair scored side by side: runs of a multiple of it are scored fastest.
inline constexpr std::uint32_t kWindowsSideBySide = 24;

// Scores runs of windows of one pair; holds the working arrays so that they are reused. One
// per thread, each on cache lines of its own.
class alignas(64) TPairScanner {
 public:
  // The prepared positions, an array for each of their sums and scores, so that runs of them
  // are read and written a vector at a time. Entry i is of position base_ + i: the sums over
  // the positions before it (from base_ on; they wrap around 2^32 harmlessly, since only
  // differences within a window are used) and its scores.
  struct TPositions {
    std::uint32_t* Quarters;         // of all scores
    std::uint32_t* GapFreeQuarters;  // of the scores where neither is a gap
    std::uint32_t* GapFreeCount;     // positions where neither is a gap
    float* Score;
    float* GapFreeScore;  // the score where neither is a gap, else 0
  };

  // Windows first .. first + count - 1 of the pair (a, b) into withGaps and withoutGaps.
  void Scan(const TScoreTable& table, std::uint32_t a, std::uint32_t b, const TWindowPlan& plan, std::uint32_t first,
            std::uint32_t count, float* withGaps, float* withoutGaps);

 private:
  // Fills the arrays below for positions from..to-1 (padding beyond the sequences).
  void Prepare(const TScoreTable& table, std::uint32_t a, std::uint32_t b, std::uint64_t from, std::uint64_t to);
  void ScanOne(const TWindowPlan& plan, std::uint64_t start, float& withGaps, float& withoutGaps) const;
  void ScanGroup(const TWindowPlan& plan, std::uint64_t start, float* withGaps, float* withoutGaps) const;
  // Windows longer than a 32-bit sum of quarters holds exactly: exact sums, slid from window
  // to window.
  static void ScanLong(const TScoreTable& table, std::uint32_t a, std::uint32_t b, const TWindowPlan& plan,
                       std::uint32_t first, std::uint32_t count, float* withGaps, float* withoutGaps);

  std::uint64_t base_ = 0;           // position of entry 0 of the arrays
  std::vector<std::uint32_t> sums_;  // the three arrays of sums, one after the other
  std::vector<float> scores_;        // the two of scores
  TPositions at_{};                  // in them, as Prepare laid them out
  // The first position at or after each whose score is not a whole number of quarters.
  std::vector<std::uint32_t> nextOdd_;
};

// The literal interface: scans one pair, filling one value per window; returns the pad count.
std::uint32_t ScanWindows(std::string_view a, std::string_view b, std::uint32_t step, std::uint32_t length,
                          TSeqType type, ASingle& withGaps, ASingle& withoutGaps);

// One scanner per thread, kept from one run of windows to the next.
using TScanners = std::vector<TPairScanner>;

// Pairs in report order: (0, 1), (0, 2), (1, 2), (0, 3), ...; pair k is (i, j) with
// k = j (j - 1) / 2 + i.
struct TPair {
  std::uint32_t First = 0;
  std::uint32_t Second = 1;
};
std::uint64_t PairCount(std::uint32_t seqs);
// The k of the pair (i, j), i < j.
inline std::uint64_t PairIndex(std::uint32_t i, std::uint32_t j) { return std::uint64_t{j} * (j - 1) / 2 + i; }
TPair PairAt(std::uint64_t k);
inline void NextPair(TPair& pair) {
  if (++pair.First == pair.Second) {
    pair.First = 0;
    ++pair.Second;
  }
}

// The values of a run of windows for a run of pairs: the report is computed tile by tile, so
// that neither the number of windows nor that of pairs bounds what fits in memory. For one run
// of windows the runs of pairs come in pair order, into the same tile, which sums the averages
// over all pairs up across them in that order.
struct TScanTile {
  std::uint32_t FirstWindow = 0;
  std::uint32_t Windows = 0;
  std::uint64_t FirstPair = 0;
  std::uint64_t Pairs = 0;
  std::uint64_t AllPairs = 0;
  // Window w of pair FirstPair + p: its with-gaps value at p * Windows + w, its without-gaps
  // value Pairs * Windows after it. One array, so that the report walks both with one pointer.
  AHugeSingle Values;
  // The averages over all pairs of each window (none for fewer than three sequences): running
  // sums until the tile holds the last pair, then the averages.
  ASingle AvgWithGaps;
  ASingle AvgWithoutGaps;

  bool HoldsLastPair() const { return FirstPair + Pairs == AllPairs; }
  bool HasAverages() const { return AllPairs >= 3 && HoldsLastPair(); }
  std::size_t Stride = 0;
  std::size_t Half() const { return Pairs * Stride; }
  float WithGapsAt(std::uint64_t p, std::uint32_t w) const { return Values[p * Stride + w]; }
  float WithoutGapsAt(std::uint64_t p, std::uint32_t w) const { return Values[Half() + p * Stride + w]; }
};

// The values of windows firstWindow .. firstWindow + windows - 1 of pairs firstPair ..
// firstPair + pairs - 1, computed on as many threads as there are scanners. The averages are
// left to AddToAverages, window by window: their running sums start from 0 in a tile that holds
// the first pair and go on from the last tile's otherwise.
void ScanTile(const TScoreTable& table, const TWindowPlan& plan, std::uint32_t firstWindow, std::uint32_t windows,
              std::uint64_t firstPair, std::uint64_t pairs, TScanners& scanners, TScanTile& tile);

// Adds the tile's pairs, in pair order, to the averages of window `row` of the tile, and divides
// them once the tile holds the last pair; valueAt(p) gives the two values of pair p of the tile
// in that window, wherever they are read from. Windows are independent of each other.
template <typename F>
void AddToAverages(TScanTile& tile, std::uint32_t row, F&& valueAt) {
  if (tile.AllPairs < 3) return;
  float withGaps = tile.AvgWithGaps[row];
  float withoutGaps = tile.AvgWithoutGaps[row];
  for (std::uint64_t p = 0; p < tile.Pairs; ++p) {
    const auto [with, without] = valueAt(p);
    withGaps = withGaps + with;
    withoutGaps = withoutGaps + without;
  }
  if (tile.HoldsLastPair()) {
    withGaps = Quotient(withGaps, tile.AllPairs);
    withoutGaps = Quotient(withoutGaps, tile.AllPairs);
  }
  tile.AvgWithGaps[row] = withGaps;
  tile.AvgWithoutGaps[row] = withoutGaps;
}

// All windows of one length.
TScanBlock AnalyseWindowLength(const TSeqSet& set, std::uint32_t step, std::uint32_t length, TSeqType type,
                               unsigned threads = 1);

}  // namespace skelby
