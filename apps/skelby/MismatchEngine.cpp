#include "MismatchEngine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <immintrin.h>

#include "HugePages.h"
#include "Parallel.h"

namespace skelby {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Positions prepared at once for one pair beyond one window: bounds the working arrays of a
// thread.
constexpr std::uint64_t kMaxStretch = 1u << 20;
// Windows summed side by side, one vector lane each, in three vectors of eight lanes: each of
// the two sums of a position then holds three vectors to itself, so that six additions are in
// flight at once and keep the adders busy rather than each waiting on the one before (three
// measured faster than two, and four no faster than three). One vector
// register each with AVX2 (where the processor has it), two of the width that every x86-64
// processor has elsewhere: the same sums, added in the same order, either way.
constexpr std::uint32_t kVectorLanes = 8;
constexpr std::uint32_t kVectors = 3;
constexpr std::uint32_t kLanes = kVectors * kVectorLanes;
static_assert(kLanes == kWindowsSideBySide);
using TFloatLanes = float __attribute__((vector_size(4 * kVectorLanes)));
using TIntLanes = std::int32_t __attribute__((vector_size(4 * kVectorLanes)));
using TFloatGroup = TFloatLanes[kVectors];
using TIntGroup = TIntLanes[kVectors];

float FromQuarters(std::uint32_t quarters) { return static_cast<float>(quarters) * 0.25f; }

// Adds the scores of positions from..to-1 to the lanes that `lanes` holds set.
void AddMasked(const TPairScanner::TPositions& at, std::size_t from, std::size_t to, const TIntGroup& lanes,
               TFloatGroup& total, TFloatGroup& gapFree) {
  for (std::size_t p = from; p < to; ++p) {
    const auto score = reinterpret_cast<TIntLanes>(TFloatLanes{} + at.Score[p]);
    const auto gapFreeScore = reinterpret_cast<TIntLanes>(TFloatLanes{} + at.GapFreeScore[p]);
    for (std::uint32_t v = 0; v < kVectors; ++v) {
      total[v] += reinterpret_cast<TFloatLanes>(score & lanes[v]);
      gapFree[v] += reinterpret_cast<TFloatLanes>(gapFreeScore & lanes[v]);
    }
  }
}

}  // namespace

float CompareNucleotides(char a, char b) {
  a = Upper(a);
  b = Upper(b);
  if (a == kGap || b == kGap) return a == kGap && b == kGap ? 0.0f : 1.0f;
  const std::string_view x = IupacBasesOf(a);
  const std::string_view y = IupacBasesOf(b);
  if (x.size() == 1 && y.size() == 1) return a == b ? 0.0f : 1.0f;
  float differing = 0;
  for (char cx : x) {
    for (char cy : y) {
      if (cx != cy) differing = differing + 1.0f;
    }
  }
  return Quotient(differing, x.size() * y.size());
}

bool CompareResidues(char a, char b) { return Upper(a) != Upper(b); }

float CompareAt(TSeqType type, char a, char b) {
  if (type == TSeqType::Nucleotide) return CompareNucleotides(a, b);
  return CompareResidues(a, b) ? 1.0f : 0.0f;
}

float UnitQuotient(std::uint64_t units, std::uint64_t divisor) {
  // units / divisor is at most 2^kUnitBits; unless it is a halfway point between two floats it
  // lies further from one than 2^-56 of itself (both are whole numbers below 2^63), so rounding
  // it to the 64-bit mantissa of long double first changes nothing. Units below 2^63 are exact
  // there, and scaling by a power of two is exact.
  const long double quotient = static_cast<long double>(units) / static_cast<long double>(divisor);
  return static_cast<float>(std::ldexp(quotient, -kUnitBits));
}

std::uint64_t PairCount(std::uint32_t seqs) { return seqs < 2 ? 0 : std::uint64_t{seqs} * (seqs - 1) / 2; }

TPair PairAt(std::uint64_t k) {
  // The j with j (j - 1) / 2 <= k < (j + 1) j / 2, from the square root and then made exact.
  auto j = static_cast<std::uint64_t>((1 + std::sqrt(1 + 8 * static_cast<double>(k))) / 2);
  while (j * (j - 1) / 2 > k) --j;
  while ((j + 1) * j / 2 <= k) ++j;
  return {static_cast<std::uint32_t>(k - j * (j - 1) / 2), static_cast<std::uint32_t>(j)};
}

TWindowPlan PlanWindows(std::uint32_t seqLength, std::uint32_t step, std::uint32_t length) {
  if (step == 0 || length == 0 || length > seqLength) throw std::invalid_argument("window outside the sequences");
  TWindowPlan plan;
  plan.SeqLength = seqLength;
  plan.Step = step;
  plan.Length = length;
  const std::uint32_t n = (seqLength - length) / step;
  const std::uint32_t r = (seqLength - length) % step;
  plan.PadCount = r > 0 ? step - r : 0;
  plan.Count = r > 0 ? n + 2 : n + 1;
  return plan;
}

// ---- TScoreTable ----

TScoreTable::TScoreTable(const TSeqSet& set, TSeqType type, unsigned threads) {
  seqLength_ = set.Count > 0 ? static_cast<std::uint32_t>(set.Seqs[0].Seq.size()) : 0;
  for (std::uint32_t i = 0; i < set.Count; ++i) {
    if (set.Seqs[i].Seq.size() != seqLength_) throw std::invalid_argument("sequences of different lengths");
  }
  // Each thread marks the bytes of its sequences and later codes them: the passes over the
  // whole set are the part of the work that no other overlaps. Codes follow the order in which
  // the characters first appear, found by a walk that stops once it has met every one marked:
  // the common characters then have the low codes and their cells lie together (numbered in
  // byte order, the pair loop ran measurably slower).
  using TMarks = std::array<std::uint8_t, 256>;
  std::vector<TMarks> present(std::max(1u, threads), TMarks{});
  ParallelFor(threads, set.Count, 1, [&](std::size_t begin, std::size_t end, unsigned worker) {
    std::uint8_t* const marks = present[worker].data();
    for (std::size_t i = begin; i < end; ++i) {
      const std::string_view seq = set.Seqs[i].Seq;
      for (const char c : seq) marks[static_cast<unsigned char>(c)] = 1;
    }
  });
  std::size_t unseen = 0;
  for (std::size_t c = 0; c < 256; ++c) {
    if (std::any_of(present.begin(), present.end(), [c](const TMarks& marks) { return marks[c] != 0; })) ++unseen;
  }
  TMarks code{}, seen{};
  std::string alphabet;
  for (std::uint32_t i = 0; i < set.Count && unseen > 0; ++i) {
    for (const char c : set.Seqs[i].Seq) {
      const auto byte = static_cast<unsigned char>(c);
      if (seen[byte] != 0) continue;
      seen[byte] = 1;
      code[byte] = static_cast<std::uint8_t>(alphabet.size());
      alphabet.push_back(c);
      if (--unseen == 0) break;
    }
  }
  codes_.resize(set.Count);
  ParallelFor(threads, set.Count, 1, [&](std::size_t begin, std::size_t end, unsigned) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::string_view seq = set.Seqs[i].Seq;
      codes_[i].resize(seq.size());
      std::uint8_t* const out = codes_[i].data();
      const auto at = [&](std::size_t p) { return code[static_cast<unsigned char>(seq[p])]; };
      // Eight codes to a store: the compiler's own vectors of looked-up bytes went through the
      // stack and waited for each byte there.
      std::size_t p = 0;
      for (; p + 8 <= seq.size(); p += 8) {
        std::uint64_t word = 0;
        for (unsigned k = 0; k < 8; ++k) word |= std::uint64_t{at(p + k)} << (8 * k);
        std::memcpy(out + p, &word, sizeof word);
      }
      for (; p < seq.size(); ++p) out[p] = at(p);
    }
  });
  while ((std::size_t{1} << shift_) < alphabet.size()) ++shift_;
  cells_.resize(std::size_t{1} << (2 * shift_));
  for (std::size_t x = 0; x < alphabet.size(); ++x) {
    for (std::size_t y = 0; y < alphabet.size(); ++y)
      cells_[(x << shift_) | y] = MakeCell(type, alphabet[x], alphabet[y]);
  }
  padCell_ = MakeCell(type, kGap, kGap);
  if (shift_ <= kCellByteShift) {
    for (std::size_t x = 0; x < alphabet.size(); ++x) {
      for (std::size_t y = 0; y < alphabet.size(); ++y) {
        const TCell& cell = cells_[(x << shift_) | y];
        cellBytes_[(x << kCellByteShift) | y] =
            static_cast<std::uint8_t>(cell.Quarters | cell.GapFreeQuarters << kGapFreeQuartersShift |
                                      cell.GapFree << kGapFreeShift | cell.Odd << kOddShift);
      }
    }
  }
}

TScoreTable::TCell TScoreTable::MakeCell(TSeqType type, char a, char b) {
  TCell cell;
  cell.Score = CompareAt(type, a, b);
  cell.GapFree = a != kGap && b != kGap ? 1 : 0;
  cell.GapFreeScore = cell.GapFree != 0 ? cell.Score : 0.0f;
  const float quarters = cell.Score * 4.0f;
  if (quarters >= 0 && quarters <= 4 && quarters == std::floor(quarters)) {
    cell.Quarters = static_cast<std::uint32_t>(quarters);
    cell.GapFreeQuarters = cell.GapFree * cell.Quarters;
  } else {
    cell.Odd = 1;
  }
  cell.Units = static_cast<std::uint32_t>(std::ldexp(cell.Score, kUnitBits));
  cell.GapFreeUnits = cell.GapFree * cell.Units;
  return cell;
}

// ---- TPairScanner ----

namespace {

// The running sums of a stretch being prepared, and where the next position whose score is not
// a whole number of quarters is still to be found from.
struct TRunningSums {
  std::uint32_t Quarters = 0;
  std::uint32_t GapFreeQuarters = 0;
  std::uint32_t GapFreeCount = 0;
  std::uint32_t OddFrom = 0;
};

// Marks position i as holding a score that is not a whole number of quarters, unless it is
// marked already.
void MarkOdd(std::uint32_t i, std::uint32_t* nextOdd, TRunningSums& sums) {
  if (i < sums.OddFrom) return;
  std::fill(nextOdd + sums.OddFrom, nextOdd + i + 1, i);
  sums.OddFrom = i + 1;
}

// The sums of the 32 bytes of x before each of them, and their total: each at most 255.
__attribute__((target("avx2"))) inline __m256i SumsBefore(__m256i x, std::uint32_t& total) {
  __m256i sum = _mm256_add_epi8(x, _mm256_slli_si256(x, 1));
  sum = _mm256_add_epi8(sum, _mm256_slli_si256(sum, 2));
  sum = _mm256_add_epi8(sum, _mm256_slli_si256(sum, 4));
  sum = _mm256_add_epi8(sum, _mm256_slli_si256(sum, 8));
  // The upper half goes on from the total of the lower one.
  const __m256i lowTotal = _mm256_shuffle_epi8(sum, _mm256_set1_epi8(15));
  sum = _mm256_add_epi8(sum, _mm256_permute2x128_si256(lowTotal, lowTotal, 0x08));
  total = static_cast<std::uint8_t>(_mm256_extract_epi8(sum, 31));
  return _mm256_sub_epi8(sum, x);
}

// Bytes 8k .. 8k + 7 of x, widened.
__attribute__((target("avx2"))) inline __m256i WidenEighth(__m256i x, int k) {
  const __m128i half = k < 2 ? _mm256_castsi256_si128(x) : _mm256_extracti128_si256(x, 1);
  return _mm256_cvtepu8_epi32(k % 2 == 0 ? half : _mm_srli_si128(half, 8));
}

__attribute__((target("avx2"))) inline void StoreLanes(std::uint32_t* to, __m256i x) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), x);
}

// Positions prepared at once with vectors.
constexpr std::uint32_t kBlock = 32;

// Prepares positions from .. from + count - 1 (count a multiple of 32) 32 at a time, from a
// table of at most 16 codes with each cell in a byte. A cell's byte is found by looking its b
// up in the row of every code and keeping the row of its a; the sums are formed within the
// 32 positions in bytes (at most 4 * 32 each), then widened and added to the running ones. A
// whole number of quarters, the score is its quarters over 4, exactly; the few others are
// taken from the table one by one.
__attribute__((target("avx2"))) void PrepareBlocksAvx2(const std::uint8_t* cellBytes, TScoreTable::TCells cells,
                                                       const std::uint8_t* ca, const std::uint8_t* cb,
                                                       std::uint32_t from, std::uint32_t count,
                                                       const TPairScanner::TPositions at, std::uint32_t* nextOdd,
                                                       TRunningSums& sums) {
  constexpr int kCodes = 16;
  __m256i rows[kCodes];
  for (int h = 0; h < kCodes; ++h)
    rows[h] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cellBytes + kCodes * h)));
  const __m256i quarterBits = _mm256_set1_epi8(7);
  const __m256i one = _mm256_set1_epi8(1);
  const __m256 quarter = _mm256_set1_ps(0.25f);
  for (std::uint32_t i = from; i < from + count; i += kBlock) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ca + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cb + i));
    // Only the rows up to the largest code of a in the block: the common characters have the
    // low codes.
    __m256i most = _mm256_max_epu8(a, _mm256_permute2x128_si256(a, a, 0x01));
    most = _mm256_max_epu8(most, _mm256_srli_si256(most, 8));
    most = _mm256_max_epu8(most, _mm256_srli_si256(most, 4));
    most = _mm256_max_epu8(most, _mm256_srli_si256(most, 2));
    most = _mm256_max_epu8(most, _mm256_srli_si256(most, 1));
    const int rowsUsed = (_mm256_cvtsi256_si32(most) & 0xFF) + 1;
    __m256i cell = _mm256_setzero_si256();
    for (int h = 0; h < rowsUsed; ++h) {
      const __m256i here = _mm256_cmpeq_epi8(a, _mm256_set1_epi8(static_cast<char>(h)));
      cell = _mm256_blendv_epi8(cell, _mm256_shuffle_epi8(rows[h], b), here);
    }
    const __m256i quarters = _mm256_and_si256(cell, quarterBits);
    const __m256i gapFreeQuarters =
        _mm256_and_si256(_mm256_srli_epi16(cell, TScoreTable::kGapFreeQuartersShift), quarterBits);
    const __m256i gapFree = _mm256_and_si256(_mm256_srli_epi16(cell, TScoreTable::kGapFreeShift), one);
    std::uint32_t totalQuarters = 0, totalGapFreeQuarters = 0, totalGapFree = 0;
    const __m256i quartersBefore = SumsBefore(quarters, totalQuarters);
    const __m256i gapFreeQuartersBefore = SumsBefore(gapFreeQuarters, totalGapFreeQuarters);
    const __m256i gapFreeBefore = SumsBefore(gapFree, totalGapFree);
    const __m256i q = _mm256_set1_epi32(static_cast<int>(sums.Quarters));
    const __m256i gq = _mm256_set1_epi32(static_cast<int>(sums.GapFreeQuarters));
    const __m256i gc = _mm256_set1_epi32(static_cast<int>(sums.GapFreeCount));
    for (int k = 0; k < 4; ++k) {
      StoreLanes(at.Quarters + i + 8 * k, _mm256_add_epi32(q, WidenEighth(quartersBefore, k)));
      StoreLanes(at.GapFreeQuarters + i + 8 * k, _mm256_add_epi32(gq, WidenEighth(gapFreeQuartersBefore, k)));
      StoreLanes(at.GapFreeCount + i + 8 * k, _mm256_add_epi32(gc, WidenEighth(gapFreeBefore, k)));
      _mm256_storeu_ps(at.Score + i + 8 * k, _mm256_mul_ps(_mm256_cvtepi32_ps(WidenEighth(quarters, k)), quarter));
      _mm256_storeu_ps(at.GapFreeScore + i + 8 * k,
                       _mm256_mul_ps(_mm256_cvtepi32_ps(WidenEighth(gapFreeQuarters, k)), quarter));
    }
    sums.Quarters += totalQuarters;
    sums.GapFreeQuarters += totalGapFreeQuarters;
    sums.GapFreeCount += totalGapFree;
    // The mask of the bytes' top bits is that of the odd cells.
    static_assert(TScoreTable::kOddShift == 7);
    for (auto odd = static_cast<std::uint32_t>(_mm256_movemask_epi8(cell)); odd != 0; odd &= odd - 1) {
      const std::uint32_t p = i + static_cast<std::uint32_t>(std::countr_zero(odd));
      const TScoreTable::TCell& oddCell = cells(ca[p], cb[p]);
      at.Score[p] = oddCell.Score;
      at.GapFreeScore[p] = oddCell.GapFreeScore;
      MarkOdd(p, nextOdd, sums);
    }
  }
}

}  // namespace

void TPairScanner::Prepare(const TScoreTable& table, std::uint32_t a, std::uint32_t b, std::uint64_t from,
                           std::uint64_t to) {
  const auto n = static_cast<std::uint32_t>(to - from);
  const std::uint64_t seqLength = table.SeqLength();
  const auto inSequence = static_cast<std::uint32_t>(from < seqLength ? std::min(to, seqLength) - from : 0);
  base_ = from;
  const std::size_t stride = std::size_t{n} + 1;
  sums_.resize(3 * stride);
  scores_.resize(2 * stride);
  nextOdd_.resize(stride);
  at_ = {sums_.data(), sums_.data() + stride, sums_.data() + 2 * stride, scores_.data(), scores_.data() + stride};
  std::uint32_t* const nextOdd = nextOdd_.data();
  const std::uint8_t* const ca = table.Codes(a).data() + std::min(from, seqLength);
  const std::uint8_t* const cb = table.Codes(b).data() + std::min(from, seqLength);
  // The running sums and the table's layout in locals: stores into the positions cannot then
  // be taken for changes to them.
  const TScoreTable::TCells cells = table.Cells();
  TRunningSums sums;
  const TPositions at = at_;
  const auto put = [&](std::uint32_t i, const TScoreTable::TCell& cell) {
    at.Quarters[i] = sums.Quarters;
    at.GapFreeQuarters[i] = sums.GapFreeQuarters;
    at.GapFreeCount[i] = sums.GapFreeCount;
    at.Score[i] = cell.Score;
    at.GapFreeScore[i] = cell.GapFreeScore;
    sums.Quarters += cell.Quarters;
    sums.GapFreeQuarters += cell.GapFreeQuarters;
    sums.GapFreeCount += cell.GapFree;
    if (cell.Odd != 0) MarkOdd(i, nextOdd, sums);
  };
  std::uint32_t i = 0;
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && table.CellBytes() != nullptr && inSequence >= kBlock) {
    i = inSequence / kBlock * kBlock;
    PrepareBlocksAvx2(table.CellBytes(), cells, ca, cb, 0, i, at, nextOdd, sums);
    if (i < inSequence) {
      // The last block ends with the sequence: the positions it shares with the one before are
      // prepared again, from the sums before them, to the same values.
      const std::uint32_t last = inSequence - kBlock;
      sums.Quarters = at.Quarters[last];
      sums.GapFreeQuarters = at.GapFreeQuarters[last];
      sums.GapFreeCount = at.GapFreeCount[last];
      PrepareBlocksAvx2(table.CellBytes(), cells, ca, cb, last, kBlock, at, nextOdd, sums);
      i = inSequence;
    }
  }
  for (; i < inSequence; ++i) put(i, cells(ca[i], cb[i]));
  for (; i < n; ++i) put(i, table.PadCell());
  at.Quarters[n] = sums.Quarters;
  at.GapFreeQuarters[n] = sums.GapFreeQuarters;
  at.GapFreeCount[n] = sums.GapFreeCount;
  at.Score[n] = 0;
  at.GapFreeScore[n] = 0;
  std::fill(nextOdd + sums.OddFrom, nextOdd + n + 1, n);
}

void TPairScanner::ScanOne(const TWindowPlan& plan, std::uint64_t start, float& withGaps, float& withoutGaps) const {
  const std::size_t s = start - base_;
  const std::size_t e = s + plan.Length;
  // Up to the first position that is not a whole number of quarters the running sums are
  // exact, so they equal the prefix differences; from there on they are added in order.
  const std::size_t f = std::min<std::size_t>(nextOdd_[s], e);
  float total = FromQuarters(at_.Quarters[f] - at_.Quarters[s]);
  float gapFree = FromQuarters(at_.GapFreeQuarters[f] - at_.GapFreeQuarters[s]);
  for (std::size_t p = f; p < e; ++p) {
    total = total + at_.Score[p];
    gapFree = gapFree + at_.GapFreeScore[p];
  }
  const std::uint32_t counted = at_.GapFreeCount[e] - at_.GapFreeCount[s];
  withGaps = Quotient(total, plan.Length);
  withoutGaps = counted > 0 ? Quotient(gapFree, counted) : 0.0f;
}

// kLanes windows starting at start, start + Step, ...; needs (kLanes - 1) * Step < Length, so that the windows cover
// one stretch of positions.
__attribute__((target_clones("avx2", "default"))) void TPairScanner::ScanGroup(const TWindowPlan& plan,
                                                                               std::uint64_t start, float* withGaps,
                                                                               float* withoutGaps) const {
  const std::size_t step = plan.Step;
  const std::size_t s0 = start - base_;
  const std::size_t sLast = s0 + (kLanes - 1) * step;
  const std::size_t f = nextOdd_[s0];
  TFloatGroup total = {}, gapFree = {};
  if (f >= sLast + plan.Length) {
    // No window holds an odd score: each sum is the difference of the exact running sums.
    for (std::uint32_t j = 0; j < kLanes; ++j) {
      const std::size_t sj = s0 + j * step;
      const std::size_t e = sj + plan.Length;
      total[j / kVectorLanes][j % kVectorLanes] = FromQuarters(at_.Quarters[e] - at_.Quarters[sj]);
      gapFree[j / kVectorLanes][j % kVectorLanes] = FromQuarters(at_.GapFreeQuarters[e] - at_.GapFreeQuarters[sj]);
    }
  } else {
    // Every lane walks the positions from p0 on, adding the score where the position lies in
    // its window and 0 (which changes nothing) elsewhere. A lane whose window starts before p0
    // starts from its exact sum up to p0, which lies before the first odd score.
    const std::size_t p0 = std::min(f, sLast);
    for (std::uint32_t j = 0; j < kLanes; ++j) {
      const std::size_t sj = s0 + j * step;
      if (sj <= p0) {
        total[j / kVectorLanes][j % kVectorLanes] = FromQuarters(at_.Quarters[p0] - at_.Quarters[sj]);
        gapFree[j / kVectorLanes][j % kVectorLanes] = FromQuarters(at_.GapFreeQuarters[p0] - at_.GapFreeQuarters[sj]);
      }
    }
    // The stretch falls into pieces in which the same lanes take part: before sLast the lanes
    // whose window has begun, then all, then from s0 + Length on those whose window goes on.
    // The masks are made by comparing whole vectors: lanes set one by one in memory and then
    // read as a vector would wait for each store to reach the cache.
    TIntGroup lane;
    for (std::uint32_t v = 0; v < kVectors; ++v) {
      for (std::uint32_t k = 0; k < kVectorLanes; ++k) lane[v][k] = static_cast<std::int32_t>(v * kVectorLanes + k);
    }
    TIntGroup lanes;
    for (std::uint32_t j = 0; j < kLanes - 1; ++j) {
      for (std::uint32_t v = 0; v < kVectors; ++v) lanes[v] = lane[v] <= static_cast<std::int32_t>(j);
      const std::size_t next = s0 + (j + 1) * step;
      if (next > p0) AddMasked(at_, std::max(p0, next - step), next, lanes, total, gapFree);
    }
    for (std::size_t p = sLast; p < s0 + plan.Length; ++p) {
      for (std::uint32_t v = 0; v < kVectors; ++v) {
        total[v] += at_.Score[p];
        gapFree[v] += at_.GapFreeScore[p];
      }
    }
    for (std::uint32_t j = 0; j < kLanes - 1; ++j) {
      for (std::uint32_t v = 0; v < kVectors; ++v) lanes[v] = lane[v] > static_cast<std::int32_t>(j);
      const std::size_t from = s0 + j * step + plan.Length;
      AddMasked(at_, from, from + step, lanes, total, gapFree);
    }
  }
  // The divisors are at most kExactLength, exact as floats, so a division of all lanes at once
  // rounds each as Quotient does.
  const TFloatLanes length = TFloatLanes{} + static_cast<float>(plan.Length);
  for (std::uint32_t h = 0; h < kVectors; ++h) {
    TFloatLanes counted;
    for (std::uint32_t k = 0; k < kVectorLanes; ++k) {
      const std::size_t sj = s0 + (h * kVectorLanes + k) * step;
      counted[k] = static_cast<float>(at_.GapFreeCount[sj + plan.Length] - at_.GapFreeCount[sj]);
    }
    const TFloatLanes with = total[h] / length;
    // A window without a gap-free position has 0, not 0 / 0.
    const TFloatLanes without =
        reinterpret_cast<TFloatLanes>(reinterpret_cast<TIntLanes>(gapFree[h] / counted) & (counted != TFloatLanes{}));
    for (std::uint32_t k = 0; k < kVectorLanes; ++k) {
      withGaps[h * kVectorLanes + k] = with[k];
      withoutGaps[h * kVectorLanes + k] = without[k];
    }
  }
}

void TPairScanner::ScanLong(const TScoreTable& table, std::uint32_t a, std::uint32_t b, const TWindowPlan& plan,
                            std::uint32_t first, std::uint32_t count, float* withGaps, float* withoutGaps) {
  const std::uint8_t* ca = table.Codes(a).data();
  const std::uint8_t* cb = table.Codes(b).data();
  const std::uint64_t seqLength = table.SeqLength();
  std::uint64_t units = 0, gapFreeUnits = 0, counted = 0;
  // Adds (sign 1) or takes away (sign -1, in wrapping arithmetic) positions from..to-1.
  auto add = [&](std::uint64_t from, std::uint64_t to, std::uint64_t sign) {
    for (std::uint64_t p = from; p < std::min(to, seqLength); ++p) {
      const TScoreTable::TCell& cell = table.Cell(ca[p], cb[p]);
      units += sign * cell.Units;
      gapFreeUnits += sign * cell.GapFreeUnits;
      counted += sign * cell.GapFree;
    }
    // Padding is gap against gap: it adds nothing to any sum.
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t start = plan.Start(first + i);
    if (i > 0 && plan.Step < plan.Length) {
      add(start - plan.Step, start, ~std::uint64_t{0});
      add(start - plan.Step + plan.Length, start + plan.Length, 1);
    } else {
      units = gapFreeUnits = counted = 0;
      add(start, start + plan.Length, 1);
    }
    withGaps[i] = UnitQuotient(units, plan.Length);
    withoutGaps[i] = counted > 0 ? UnitQuotient(gapFreeUnits, counted) : 0.0f;
  }
}

void TPairScanner::Scan(const TScoreTable& table, std::uint32_t a, std::uint32_t b, const TWindowPlan& plan,
                        std::uint32_t first, std::uint32_t count, float* withGaps, float* withoutGaps) {
  if (plan.Length > kExactLength) {
    ScanLong(table, a, b, plan, first, count, withGaps, withoutGaps);
    return;
  }
  const bool grouped = std::uint64_t{kLanes - 1} * plan.Step < plan.Length;
  // Windows that touch or overlap share one stretch of prepared positions, of at most
  // kMaxStretch positions beyond the first window; windows apart are prepared one by one, so
  // the positions between them cost nothing.
  const std::uint64_t perStretch = plan.Step <= plan.Length ? std::max<std::uint64_t>(1, kMaxStretch / plan.Step) : 1;
  for (std::uint32_t done = 0; done < count;) {
    const auto run = static_cast<std::uint32_t>(std::min<std::uint64_t>(count - done, perStretch));
    const std::uint32_t w0 = first + done;
    Prepare(table, a, b, plan.Start(w0), plan.Start(w0 + run - 1) + plan.Length);
    std::uint32_t i = 0;
    if (grouped) {
      for (; i + kLanes <= run; i += kLanes)
        ScanGroup(plan, plan.Start(w0 + i), withGaps + done + i, withoutGaps + done + i);
    }
    for (; i < run; ++i) ScanOne(plan, plan.Start(w0 + i), withGaps[done + i], withoutGaps[done + i]);
    done += run;
  }
}

std::uint32_t ScanWindows(std::string_view a, std::string_view b, std::uint32_t step, std::uint32_t length,
                          TSeqType type, ASingle& withGaps, ASingle& withoutGaps) {
  TSeqSet pair;
  pair.AddSeq({}, a, a);
  pair.AddSeq({}, b, b);
  const TScoreTable table(pair, type);
  const TWindowPlan plan = PlanWindows(static_cast<std::uint32_t>(a.size()), step, length);
  withGaps.assign(plan.Count, 0.0f);
  withoutGaps.assign(plan.Count, 0.0f);
  TPairScanner scanner;
  scanner.Scan(table, 0, 1, plan, 0, plan.Count, withGaps.data(), withoutGaps.data());
  return plan.PadCount;
}

namespace {

// Lays the tile out for `windows` windows of `pairs` pairs and makes room for its values.
void LayOutTile(std::uint32_t firstWindow, std::uint32_t windows, std::uint64_t firstPair, std::uint64_t pairs,
                std::uint64_t allPairs, TScanTile& tile) {
  tile.FirstWindow = firstWindow;
  tile.Windows = windows;
  tile.FirstPair = firstPair;
  tile.Pairs = pairs;
  tile.AllPairs = allPairs;
  // Whole cache lines per pair, an odd number of them, so that the values of one window for
  // successive pairs spread over every set of the caches; only where that adds little, so that
  // runs of pairs of one window stay as small as their values.
  tile.Stride = windows;
  if (windows >= 256) {
    tile.Stride = (std::size_t{windows} + 15) / 16 * 16;
    if (tile.Stride / 16 % 2 == 0) tile.Stride += 16;
  }
  // The report reads a tile's rows across the pairs, each pair's values a page or more from
  // the last: in pages of 2 MB those reads stay within the address cache.
  ReserveOnHugePages(tile.Values, 2 * tile.Half());
  tile.Values.resize(2 * tile.Half());
  if (allPairs < 3) {
    tile.AvgWithGaps.clear();
    tile.AvgWithoutGaps.clear();
  } else if (firstPair == 0) {
    // The values are never negative, so starting from +0 gives the bits of starting from the
    // first pair's value.
    tile.AvgWithGaps.assign(windows, 0.0f);
    tile.AvgWithoutGaps.assign(windows, 0.0f);
  }
}

}  // namespace

void ScanTile(const TScoreTable& table, const TWindowPlan& plan, std::uint32_t firstWindow, std::uint32_t windows,
              std::uint64_t firstPair, std::uint64_t pairs, TScanners& scanners, TScanTile& tile) {
  LayOutTile(firstWindow, windows, firstPair, pairs, PairCount(table.SeqCount()), tile);
  float* const withGaps = tile.Values.data();
  float* const withoutGaps = withGaps + tile.Half();
  const auto threads = static_cast<unsigned>(scanners.size());
  ParallelFor(threads, pairs, 4, [&](std::size_t begin, std::size_t end, unsigned worker) {
    TPair pair = PairAt(firstPair + begin);
    for (std::size_t p = begin; p < end; ++p, NextPair(pair)) {
      scanners[worker].Scan(table, pair.First, pair.Second, plan, firstWindow, windows, withGaps + p * tile.Stride,
                            withoutGaps + p * tile.Stride);
    }
  });
}

TScanBlock AnalyseWindowLength(const TSeqSet& set, std::uint32_t step, std::uint32_t length, TSeqType type,
                               unsigned threads) {
  const TScoreTable table(set, type, threads);
  const TWindowPlan plan = PlanWindows(table.SeqLength(), step, length);
  TScanners scanners(std::max(1u, threads));
  TScanTile tile;
  ScanTile(table, plan, 0, plan.Count, 0, PairCount(table.SeqCount()), scanners, tile);
  for (std::uint32_t w = 0; w < plan.Count; ++w) {
    AddToAverages(tile, w, [&](std::uint64_t p) { return std::pair(tile.WithGapsAt(p, w), tile.WithoutGapsAt(p, w)); });
  }
  TScanBlock block;
  block.WindowLength = plan.Length;
  block.SequenceLength = plan.SeqLength;
  block.PadCount = plan.PadCount;
  block.WindowCount = plan.Count;
  TPair pair;
  for (std::uint64_t p = 0; p < tile.Pairs; ++p, NextPair(pair)) {
    TPairScan& scan = block.Pairs.emplace_back(TPairScan{pair.First, pair.Second, {}, {}});
    for (std::uint32_t w = 0; w < plan.Count; ++w) {
      scan.WithGaps.push_back(tile.WithGapsAt(p, w));
      scan.WithoutGaps.push_back(tile.WithoutGapsAt(p, w));
    }
  }
  block.AvgWithGaps = std::move(tile.AvgWithGaps);
  block.AvgWithoutGaps = std::move(tile.AvgWithoutGaps);
  return block;
}

}  // namespace skelby
