#include "MismatchEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Parallel.h"
#include "SkelbyFixtures.h"

using namespace skelby;

TEST(CompareNucleotides, ScoresBasesCodesGapsAndUnknownCharacters) {
  struct TCase {
    char a, b;
    float score;
  };
  const TCase cases[] = {
      {'A', 'A', 0},
      {'A', 'C', 1},
      {'N', 'A', 0.75f},
      {'N', 'C', 0.75f},
      {'N', 'G', 0.75f},
      {'N', 'T', 0.75f},
      {'N', 'N', 0.75f},
      {'R', 'A', 0.5f},
      {'R', 'R', 0.5f},
      {'R', 'Y', 1},
      {'W', 'S', 1},
      {'B', 'N', 0.75f},
      {'B', 'C', 2.0f / 3},
      {'D', 'H', 7.0f / 9},
      {'R', 'B', 5.0f / 6},
      // Only "-" is a gap; an unknown character expands to "?".
      {'-', '-', 0},
      {'-', 'A', 1},
      {'-', 'N', 1},
      {'~', 'N', 1},
      {'?', 'N', 1},
      {'~', '~', 0},
      // U is no code here: equal unknowns match, anything else does not.
      {'U', 'T', 1},
      {'U', 'U', 0},
      {'U', 'Y', 1},
      {'X', 'Z', 1},
      // Lower case counts as upper case.
      {'a', 'A', 0},
      {'y', 'C', 0.5f},
      {'n', 'n', 0.75f},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(CompareNucleotides(c.a, c.b), c.score) << c.a << " against " << c.b;
    EXPECT_EQ(CompareNucleotides(c.b, c.a), c.score) << c.b << " against " << c.a;
  }
  EXPECT_EQ(FloatStr(CompareNucleotides('B', 'C')), "0.666666687");
  EXPECT_EQ(FloatStr(CompareNucleotides('D', 'H')), "0.777777791");
}

TEST(CompareResidues, DiffersWithoutAnyAmbiguity) {
  EXPECT_TRUE(CompareResidues('N', 'A'));
  EXPECT_TRUE(CompareResidues('B', 'D'));
  EXPECT_TRUE(CompareResidues('X', 'A'));
  EXPECT_TRUE(CompareResidues('-', 'A'));
  EXPECT_FALSE(CompareResidues('-', '-'));
  EXPECT_FALSE(CompareResidues('k', 'K'));
}

TEST(PlanWindows, PlacesTheWindowsAndThePadding) {
  struct TCase {
    std::uint32_t n, length, step, count, pad;
  };
  const TCase cases[] = {
      {100, 25, 10, 9, 5},  {100, 25, 25, 4, 0},      {30, 25, 10, 2, 5}, {100, 100, 7, 1, 0},
      {100, 10, 20, 6, 10}, {1000, 500, 400, 3, 300}, {10, 4, 4, 3, 2},   {50, 1, 1000, 2, 951},
  };
  for (const TCase& c : cases) {
    const TWindowPlan plan = PlanWindows(c.n, c.step, c.length);
    EXPECT_EQ(plan.Count, c.count) << c.n << " " << c.length << " " << c.step;
    EXPECT_EQ(plan.PadCount, c.pad) << c.n << " " << c.length << " " << c.step;
  }
  EXPECT_EQ(PlanWindows(100, 10, 25).Start(8), 80u);
}

TEST(ScanWindows, WorkedPairWithPadding) {
  ASingle withGaps, withoutGaps;
  EXPECT_EQ(ScanWindows("ACGTACGTAC", "ACGTTCG-AN", 4, 4, TSeqType::Nucleotide, withGaps, withoutGaps), 2u);
  EXPECT_EQ(withGaps, (ASingle{0, 0.5f, 0.1875f}));
  EXPECT_EQ(withoutGaps, (ASingle{0, 1.0f / 3, 0.375f}));
}

TEST(ScanWindows, GapsPaddingAndSkippedStretches) {
  ASingle withGaps, withoutGaps;
  // Identical sequences: nothing differs anywhere.
  ScanWindows("ACGT-ACGTA", "ACGT-ACGTA", 3, 4, TSeqType::Nucleotide, withGaps, withoutGaps);
  EXPECT_EQ(withGaps, (ASingle{0, 0, 0}));
  EXPECT_EQ(withoutGaps, (ASingle{0, 0, 0}));
  // All gaps against none: 1 with gaps, nothing gap-free.
  ScanWindows("----", "ACGT", 1, 4, TSeqType::Nucleotide, withGaps, withoutGaps);
  EXPECT_EQ(withGaps, ASingle{1});
  EXPECT_EQ(withoutGaps, ASingle{0});
  // Gaps at the same places add 0 but count in the divisor with gaps only.
  ScanWindows("A--C", "T--C", 1, 4, TSeqType::Nucleotide, withGaps, withoutGaps);
  EXPECT_EQ(withGaps, ASingle{0.25f});
  EXPECT_EQ(withoutGaps, ASingle{0.5f});
  // Step 20 over 100 positions, window 10: positions 91..100 lie in no window, and the window
  // at 101 holds only padding.
  const std::string a(100, 'A');
  std::string b = a;
  for (std::size_t p = 90; p < 100; ++p) b[p] = 'T';
  b[25] = 'C';
  EXPECT_EQ(ScanWindows(a, b, 20, 10, TSeqType::Nucleotide, withGaps, withoutGaps), 10u);
  EXPECT_EQ(withGaps, (ASingle{0, 0.1f, 0, 0, 0, 0}));
  EXPECT_EQ(withoutGaps, (ASingle{0, 0.1f, 0, 0, 0, 0}));
}

TEST(ScanWindows, ProteinDataHasNoAmbiguity) {
  ASingle withGaps, withoutGaps;
  ScanWindows("NBx-", "ADX-", 1, 4, TSeqType::Protein, withGaps, withoutGaps);
  EXPECT_EQ(withGaps, ASingle{0.5f});
  EXPECT_EQ(withoutGaps, ASingle{2.0f / 3});
}

TEST(AnalyseWindowLength, PairOrderAndAverages) {
  const TSeqSet three = MakeSet({{"s1", "ACGTACGTAC"}, {"s2", "ACGTTCG-AN"}, {"s3", "RCGTACGTAC"}});
  const TScanBlock block = AnalyseWindowLength(three, 4, 4, TSeqType::Nucleotide);
  ASSERT_EQ(block.Pairs.size(), 3u);
  EXPECT_EQ(block.PadCount, 2u);
  EXPECT_EQ(block.WindowCount, 3u);
  EXPECT_EQ(block.AvgWithGaps[0], (0.0f + 0.125f + 0.125f) / 3);
  EXPECT_EQ(FloatStr(block.AvgWithGaps[0]), "0.083333336");

  const TSeqSet four = MakeSet({{"a", "AC"}, {"b", "AC"}, {"c", "AC"}, {"d", "AC"}});
  const TScanBlock block4 = AnalyseWindowLength(four, 1, 2, TSeqType::Nucleotide);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
  for (const TPairScan& p : block4.Pairs) order.emplace_back(p.First, p.Second);
  EXPECT_EQ(order,
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}}));

  const TScanBlock two = AnalyseWindowLength(MakeSet({{"a", "AC"}, {"b", "AG"}}), 1, 2, TSeqType::Nucleotide);
  EXPECT_TRUE(two.AvgWithGaps.empty());
  EXPECT_TRUE(two.AvgWithoutGaps.empty());
}

TEST(PairAt, CountsPairsInReportOrderAlsoForHugeSets) {
  struct TCase {
    std::uint64_t k;
    std::uint32_t first, second;
  };
  // Pair j (j - 1) / 2 is (0, j) and the one before it (j - 2, j - 1), up to 2^32 - 1 sequences.
  std::vector<TCase> cases = {{0, 0, 1}, {1, 0, 2}, {2, 1, 2}, {3, 0, 3}, {5, 2, 3}};
  for (std::uint64_t j : {100000ull, 1000000ull, 4294967295ull}) {
    cases.push_back({j * (j - 1) / 2, 0, static_cast<std::uint32_t>(j)});
    cases.push_back({j * (j - 1) / 2 - 1, static_cast<std::uint32_t>(j - 2), static_cast<std::uint32_t>(j - 1)});
  }
  for (const TCase& c : cases) {
    const TPair pair = PairAt(c.k);
    EXPECT_EQ(pair.First, c.first) << c.k;
    EXPECT_EQ(pair.Second, c.second) << c.k;
  }
  TPair walked;
  for (std::uint64_t k = 0; k < 500; ++k, NextPair(walked)) {
    EXPECT_EQ(PairAt(k).First, walked.First) << k;
    EXPECT_EQ(PairAt(k).Second, walked.Second) << k;
  }
  EXPECT_EQ(PairCount(1), 0u);
  EXPECT_EQ(PairCount(100000), 4999950000u);
}

TEST(Quotient, RoundsOnceAlsoBeyondExactFloatDivisors) {
  EXPECT_EQ(Quotient(3, 25), 0.12f);
  EXPECT_EQ(FloatStr(Quotient(3, 25)), "0.119999997");
  // 2^24 + 1 is no float: dividing by it as a float would give 1 - 2^-24. The true quotient
  // (2^24 - 1) / (2^24 + 1) lies just above 1 - 2^-23.
  EXPECT_EQ(Quotient(16777215.0f, (std::uint64_t{1} << 24) + 1), 1.0f - 0x1p-23f);
}

TEST(ScanWindows, WindowsLongerThanA32BitSumHoldsAreSummedExactly) {
  constexpr std::uint32_t kLong = (1u << 22) + 3;
  // Every score a whole number of quarters: 2^22 positions scoring 1, then three scoring 0.75.
  // A 32-bit running sum past 2^22 keeps halves only and ends at 2^22 + 3 instead of
  // 2^22 + 2.25, which would make the measure 1.
  ASingle withGaps, withoutGaps;
  ScanWindows(std::string(kLong, 'A'), std::string(1u << 22, 'C') + "NNN", 1, kLong, TSeqType::Nucleotide, withGaps,
              withoutGaps);
  ASSERT_EQ(withGaps.size(), 1u);
  EXPECT_EQ(FloatStr(withGaps[0]), "0.999999821");
  EXPECT_EQ(FloatStr(withoutGaps[0]), "0.999999821");

  // Windows slid by 8 over a mix of codes, gaps and padding, against sums in long double (exact
  // for these scores) divided once.
  const std::string codes = "ACNR-";
  std::string a(kLong + 30, 'A'), b(kLong + 30, 'A');
  std::uint64_t state = 7;
  for (std::size_t p = 0; p < a.size(); ++p) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    a[p] = codes[(state >> 33) % 5];
    b[p] = codes[(state >> 45) % 5];
  }
  float scores[5][5];
  for (std::size_t x = 0; x < 5; ++x) {
    for (std::size_t y = 0; y < 5; ++y) scores[x][y] = CompareNucleotides(codes[x], codes[y]);
  }
  EXPECT_EQ(ScanWindows(a, b, 8, kLong, TSeqType::Nucleotide, withGaps, withoutGaps), 2u);
  ASSERT_EQ(withGaps.size(), 5u);
  for (std::size_t w = 0; w < 5; ++w) {
    long double total = 0, gapFree = 0;
    std::uint64_t counted = 0;
    for (std::size_t p = w * 8; p < std::min(a.size(), w * 8 + kLong); ++p) {
      const float score = scores[codes.find(a[p])][codes.find(b[p])];
      total += score;
      if (a[p] != '-' && b[p] != '-') {
        gapFree += score;
        ++counted;
      }
    }
    EXPECT_EQ(withGaps[w], static_cast<float>(total / kLong)) << w;
    EXPECT_EQ(withoutGaps[w], static_cast<float>(gapFree / static_cast<long double>(counted))) << w;
  }
}

TEST(ThreadCount, OnePerCoreAndNeverMore) {
  // Each thread has working memory of its own, and more than the cores only share them.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_EQ(ThreadCount(0), cores);
  EXPECT_EQ(ThreadCount(20000), cores);
  EXPECT_EQ(ThreadCount(1), 1u);
}

// Calls one after the other with more and fewer threads than before, as a report makes them:
// every item is done once, by a worker in range, and a piece's failure reaches the caller
// after the other pieces have ended, leaving the threads ready for the next call.
TEST(ParallelFor, EveryItemOnceOnKeptThreadsAndFailuresPassedOn) {
  for (const unsigned threads : {4u, 1u, 7u, 2u, 7u, 3u}) {
    std::vector<std::atomic<int>> done(1000);
    std::atomic<bool> workerInRange{true};
    ParallelFor(threads, done.size(), 3, [&](std::size_t begin, std::size_t end, unsigned worker) {
      if (worker >= threads) workerInRange = false;
      for (std::size_t i = begin; i < end; ++i) ++done[i];
    });
    EXPECT_TRUE(workerInRange) << threads;
    EXPECT_TRUE(std::all_of(done.begin(), done.end(), [](const std::atomic<int>& d) { return d == 1; })) << threads;
    // A loop within a loop's piece runs on that piece's thread instead of waiting for the
    // pool, which the outer loop holds.
    std::atomic<int> inner{0};
    ParallelFor(threads, 10, 1, [&](std::size_t, std::size_t, unsigned) {
      ParallelFor(threads, 10, 1, [&](std::size_t, std::size_t, unsigned worker) { inner += worker == 0 ? 1 : 100; });
    });
    EXPECT_EQ(inner, 100) << threads;
    EXPECT_THROW(ParallelFor(threads, 100, 1,
                             [](std::size_t begin, std::size_t, unsigned) {
                               if (begin == 37) throw std::runtime_error("piece 37");
                             }),
                 std::runtime_error)
        << threads;
  }
}
