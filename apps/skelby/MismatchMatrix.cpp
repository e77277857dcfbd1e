#include "MismatchMatrix.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "FloatText.h"
#include "Parallel.h"
#include "ktio/ktio.h"

namespace skelby {

namespace {

constexpr unsigned kWordBits = 64;
// Every line ends as in every text file the tools write; PHYLIP's programs and CSV readers take it.
constexpr std::string_view kLineEnd = "\r\n";

// The first pair of row j of the lower triangle: (0, j) for j >= 1.
std::uint64_t RowStart(std::uint32_t j) { return j < 2 ? 0 : PairIndex(0, j); }

// The smallest row j from 1 to n whose first pair is at or after `pair`.
std::uint32_t RowAtOrAfter(std::uint64_t pair, std::uint32_t n) {
  std::uint32_t j = pair == 0 ? 1 : PairAt(pair).Second;
  if (RowStart(j) < pair) ++j;
  return std::min(j, n);
}

// The power of two above a positive float.
float NextPowerOfTwo(float x) {
  return std::bit_cast<float>((std::bit_cast<std::uint32_t>(x) & 0x7F800000u) + 0x00800000u);
}

// m times sum = sum + 1, each rounded to 32 bits, for a sum of at least 0. From 1 to 2^24, adding
// a whole number is exact within one binade (both are whole multiples of its unit), so only the
// step into the next binade is taken on its own.
float AddOnes(float sum, std::uint64_t m) {
  while (m > 0) {
    if (sum < 1.0f || sum >= 16777216.0f) {
      sum = sum + 1.0f;
      --m;
      continue;
    }
    const float bound = NextPowerOfTwo(sum);
    const float all = sum + static_cast<float>(m);
    if (all < bound) return all;
    // bound - sum is exact, as both lie within a factor of two.
    const auto inside = static_cast<std::uint64_t>(std::ceil(bound - sum)) - 1;
    sum = sum + static_cast<float>(inside) + 1.0f;
    m -= inside + 1;
  }
  return sum;
}

// "    n": the count line of a PHYLIP matrix, right-aligned in five columns as PHYLIP writes it.
std::string CountLine(std::uint32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%5u\r\n", n);
  return text;
}

}  // namespace

TSeqSet WithoutGapColumns(const TSeqSet& set) {
  const std::size_t length = set.Count > 0 ? set.Seqs[0].Seq.size() : 0;
  std::vector<bool> kept(length, true);
  for (const TSeq& seq : set.Seqs) {
    for (std::size_t p = 0; p < length; ++p) {
      if (seq.Seq[p] == kGap) kept[p] = false;
    }
  }
  TSeqSet out;
  std::string columns;
  for (const TSeq& seq : set.Seqs) {
    columns.clear();
    for (std::size_t p = 0; p < length; ++p) {
      if (kept[p]) columns += seq.Seq[p];
    }
    out.AddSeq(seq.Name, columns, columns);
  }
  return out;
}

// ---- TWholeScorer ----

TWholeScorer::TWholeScorer(const TSeqSet& set, TSeqType type, unsigned threads) : table_(set, type) {
  std::uint8_t largest = 0;
  for (std::uint32_t s = 0; s < SeqCount(); ++s) {
    for (std::uint8_t c : table_.Codes(s)) largest = std::max(largest, c);
  }
  // Codes that score alike against every code (a letter and its lower case) are one class: the
  // planes hold the classes.
  std::vector<std::uint8_t> classOf(std::size_t{largest} + 1);
  auto sameRow = [&](unsigned x, unsigned y) {
    for (unsigned z = 0; z <= largest; ++z) {
      const TScoreTable::TCell& cx = table_.Cell(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(z));
      const TScoreTable::TCell& cy = table_.Cell(static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(z));
      if (cx.Score != cy.Score || cx.GapFree != cy.GapFree) return false;
    }
    return true;
  };
  for (unsigned c = 0; c <= largest; ++c) {
    classOf[c] = static_cast<std::uint8_t>(c);
    for (unsigned earlier = 0; earlier < c; ++earlier) {
      if (classOf[earlier] == earlier && sameRow(earlier, c)) {
        classOf[c] = static_cast<std::uint8_t>(earlier);
        break;
      }
    }
  }
  planes_ = static_cast<unsigned>(std::bit_width(largest));
  words_ = (std::size_t{SeqLength()} + kWordBits - 1) / kWordBits;
  stride_ = planes_ + 2;
  bits_.assign(std::size_t{SeqCount()} * words_ * stride_, 0);
  std::vector<std::uint64_t> gap(std::size_t{largest} + 1), ambiguous(std::size_t{largest} + 1);
  for (unsigned c = 0; c <= largest; ++c) {
    const TScoreTable::TCell& self = table_.Cell(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c));
    gap[c] = self.GapFree == 0 ? 1 : 0;
    ambiguous[c] = self.Score != 0 ? 1 : 0;
  }
  ParallelFor(threads, SeqCount(), 16, [&](std::size_t begin, std::size_t end, unsigned) {
    for (std::size_t s = begin; s < end; ++s) {
      const std::vector<std::uint8_t>& codes = table_.Codes(static_cast<std::uint32_t>(s));
      std::uint64_t* word = bits_.data() + s * words_ * stride_;
      for (std::size_t p = 0; p < codes.size(); ++p) {
        if (p > 0 && p % kWordBits == 0) word += stride_;
        const unsigned bit = p % kWordBits;
        const std::uint8_t c = codes[p];
        for (unsigned k = 0; k < planes_; ++k) word[k] |= ((std::uint64_t{classOf[c]} >> k) & 1u) << bit;
        word[planes_] |= gap[c] << bit;
        word[planes_ + 1] |= ambiguous[c] << bit;
      }
    }
  });
}

// Counting bits is most of the work: with the processor's own instruction where it has one.
__attribute__((target_clones("popcnt", "default"))) TWholeScorer::TSums TWholeScorer::OrderedSums(
    std::uint32_t a, std::uint32_t b) const {
  const std::uint64_t* x = bits_.data() + std::size_t{a} * words_ * stride_;
  const std::uint64_t* y = bits_.data() + std::size_t{b} * words_ * stride_;
  const std::uint8_t* ca = table_.Codes(a).data();
  const std::uint8_t* cb = table_.Codes(b).data();
  TSums sums;
  // Ones not yet added: a run of them is added at once before the next ambiguous position.
  std::uint64_t ones = 0, gapFreeOnes = 0;
  for (std::size_t w = 0; w < words_; ++w, x += stride_, y += stride_) {
    std::uint64_t differ = 0;
    for (unsigned k = 0; k < planes_; ++k) differ |= x[k] ^ y[k];
    const std::uint64_t gaps = x[planes_] | y[planes_];
    const std::uint64_t ambiguous = x[planes_ + 1] | y[planes_ + 1];
    sums.Gaps += static_cast<unsigned>(std::popcount(gaps));
    // Two codes of different classes of which neither is ambiguous score 1, of one class 0.
    std::uint64_t scoreOne = differ & ~ambiguous;
    for (std::uint64_t left = ambiguous; left != 0; left &= left - 1) {
      const unsigned bit = static_cast<unsigned>(std::countr_zero(left));
      const std::uint64_t run = scoreOne & ((std::uint64_t{1} << bit) - 1);
      scoreOne &= ~run;
      sums.Total = AddOnes(sums.Total, ones + static_cast<unsigned>(std::popcount(run)));
      sums.GapFree = AddOnes(sums.GapFree, gapFreeOnes + static_cast<unsigned>(std::popcount(run & ~gaps)));
      ones = gapFreeOnes = 0;
      const TScoreTable::TCell& cell = table_.Cell(ca[w * kWordBits + bit], cb[w * kWordBits + bit]);
      sums.Total = sums.Total + cell.Score;
      sums.GapFree = sums.GapFree + cell.GapFreeScore;
    }
    ones += static_cast<unsigned>(std::popcount(scoreOne));
    gapFreeOnes += static_cast<unsigned>(std::popcount(scoreOne & ~gaps));
  }
  sums.Total = AddOnes(sums.Total, ones);
  sums.GapFree = AddOnes(sums.GapFree, gapFreeOnes);
  return sums;
}

TPairDistance TWholeScorer::Score(std::uint32_t a, std::uint32_t b, TPairScanner& scanner) const {
  const std::uint32_t length = SeqLength();
  TPairDistance d;
  if (length > kExactLength) {
    d.Sites = static_cast<std::uint32_t>(length - OrderedSums(a, b).Gaps);
    scanner.Scan(table_, a, b, PlanWindows(length, length, length), 0, 1, &d.WithGaps, &d.WithoutGaps);
    return d;
  }
  const TSums sums = OrderedSums(a, b);
  d.Sites = static_cast<std::uint32_t>(length - sums.Gaps);
  d.WithGaps = Quotient(sums.Total, length);
  d.WithoutGaps = d.Sites > 0 ? Quotient(sums.GapFree, d.Sites) : 0.0f;
  return d;
}

void ScorePairs(const TWholeScorer& scorer, std::uint64_t first, std::uint64_t count, TScanners& scanners,
                TPairDistance* out) {
  ParallelFor(static_cast<unsigned>(scanners.size()), count, 64,
              [&](std::size_t begin, std::size_t end, unsigned worker) {
                TPair pair = PairAt(first + begin);
                for (std::size_t p = begin; p < end; ++p, NextPair(pair))
                  out[p] = scorer.Score(pair.First, pair.Second, scanners[worker]);
              });
}

// ---- BuildMismatchMatrix ----

namespace {

// The pairs computed a run at a time, in pair order, each run handed to `take`.
class TPairRuns {
 public:
  TPairRuns(const TSeqSet& set, TSeqType type, const TMatrixOptions& options)
      : scorer_(set, type, ThreadCount(options.Threads)), scanners_(ThreadCount(options.Threads)), options_(options) {}

  const TWholeScorer& Scorer() const { return scorer_; }

  template <typename F>
  void Run(std::uint64_t first, std::uint64_t end, F&& take) {
    const std::uint64_t perRun = std::max<std::size_t>(1, options_.MemoryBudget / sizeof(TPairDistance));
    for (std::uint64_t from = first; from < end; from += perRun) {
      const std::uint64_t count = std::min(perRun, end - from);
      values_.resize(count);
      ScorePairs(scorer_, from, count, scanners_, values_.data());
      if (options_.Kept != nullptr) {
        for (const TPairDistance& d : values_) options_.Kept->push_back(Measure(d));
      }
      take(from, values_);
      if (options_.Progress)
        options_.Progress(static_cast<double>(from + count - first) / static_cast<double>(end - first));
    }
  }

  float Measure(const TPairDistance& d) const {
    return options_.Measure == TMeasure::WithGaps ? d.WithGaps : d.WithoutGaps;
  }

 private:
  TWholeScorer scorer_;
  TScanners scanners_;
  const TMatrixOptions& options_;
  std::vector<TPairDistance> values_;
};

// A text for the long table: as it is, or quoted as CSV readers unquote it where it holds the
// TAB or a line end, or begins with a quote.
void PutField(std::string_view text, std::string& out) {
  const bool quote = text.find_first_of("\t\r\n") != std::string_view::npos || (!text.empty() && text[0] == '"');
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The text of a matrix as it is made, passed on in pieces of an eighth of the memory budget.
class TMatrixText {
 public:
  TMatrixText(const TChunkSink& sink, std::uint64_t budget) : sink_(sink), piece_(budget / 8) {}
  std::string& Out() { return out_; }
  void Value(float value) { texts_.Put(value, out_); }
  void PassOnWhenFull() {
    if (out_.size() >= piece_) PassOn();
  }
  void PassOn() {
    sink_(out_);
    out_.clear();
  }

 private:
  const TChunkSink& sink_;
  std::uint64_t piece_;
  TFloatTexts texts_;
  std::string out_;
};

// One line per pair of the shard, after a header line in the first.
void WriteLong(TPairRuns& runs, const std::vector<std::string>& names, const TShard& shard, TMatrixText& text) {
  const std::uint64_t pairs = PairCount(static_cast<std::uint32_t>(names.size()));
  const std::uint64_t begin = shard.Begin(pairs);
  const std::uint64_t end = shard.End(pairs);
  std::string& out = text.Out();
  if (begin == 0 && end > 0) out += "name1\tname2\twith_gaps\twithout_gaps\tsites\r\n";
  runs.Run(begin, end, [&](std::uint64_t from, const std::vector<TPairDistance>& values) {
    TPair pair = PairAt(from);
    for (const TPairDistance& d : values) {
      PutField(names[pair.First], out);
      out += '\t';
      PutField(names[pair.Second], out);
      out += '\t';
      text.Value(d.WithGaps);
      out += '\t';
      text.Value(d.WithoutGaps);
      out += '\t';
      out += IntStr(d.Sites);
      out += kLineEnd;
      NextPair(pair);
      text.PassOnWhenFull();
    }
  });
}

// The lower triangle, row by row: the rows go to the piece in which their first pair lies; row 0,
// which has none, with row 1.
void WriteLower(TPairRuns& runs, const std::vector<std::string>& fields, const TShard& shard, TMatrixText& text) {
  const auto n = static_cast<std::uint32_t>(fields.size());
  const std::uint64_t pairs = PairCount(n);
  const std::uint64_t shardBegin = shard.Begin(pairs);
  const std::uint64_t shardEnd = shard.End(pairs);
  const std::uint64_t begin = RowStart(RowAtOrAfter(shardBegin, n));
  const std::uint64_t end = shardEnd == pairs ? pairs : RowStart(RowAtOrAfter(shardEnd, n));
  std::string& out = text.Out();
  if (shardBegin == 0 && shardEnd > 0) {
    out += CountLine(n);
    out += fields[0];
    out += kLineEnd;
  }
  runs.Run(begin, end, [&](std::uint64_t from, const std::vector<TPairDistance>& values) {
    TPair pair = PairAt(from);
    for (const TPairDistance& d : values) {
      if (pair.First == 0) out += fields[pair.Second];
      out += ' ';
      text.Value(runs.Measure(d));
      if (pair.First + 1 == pair.Second) out += kLineEnd;
      NextPair(pair);
      text.PassOnWhenFull();
    }
  });
}

// The square matrix needs every row's pairs with the later sequences too: the measure of all
// pairs is held, a sixth of the text it becomes.
void WriteSquare(TPairRuns& runs, const std::vector<std::string>& fields, TMatrixText& text) {
  const auto n = static_cast<std::uint32_t>(fields.size());
  const std::uint64_t pairs = PairCount(n);
  std::vector<float> measure;
  measure.reserve(pairs);
  runs.Run(0, pairs, [&](std::uint64_t, const std::vector<TPairDistance>& values) {
    for (const TPairDistance& d : values) measure.push_back(runs.Measure(d));
  });
  std::string& out = text.Out();
  out += CountLine(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    out += fields[i];
    for (std::uint32_t j = 0; j < n; ++j) {
      out += ' ';
      text.Value(i == j ? 0.0f : measure[i < j ? PairIndex(i, j) : PairIndex(j, i)]);
    }
    out += kLineEnd;
    text.PassOnWhenFull();
  }
}

}  // namespace

void BuildMismatchMatrix(const TSeqSet& set, TSeqType type, const std::vector<std::string>& names,
                         const TMatrixOptions& options, const TChunkSink& sink) {
  TPairRuns runs(set, type, options);
  TMatrixText text(sink, options.MemoryBudget);
  if (options.Format == TMatrixFormat::Long) {
    WriteLong(runs, names, options.Shard, text);
  } else {
    // The rows' names in the ten columns of PHYLIP's name field.
    const std::vector<std::string> fields = PhylipNameFields({names.begin(), names.end()}, true);
    if (options.Format == TMatrixFormat::Lower) {
      WriteLower(runs, fields, options.Shard, text);
    } else {
      WriteSquare(runs, fields, text);
    }
  }
  text.PassOn();
}

}  // namespace skelby
