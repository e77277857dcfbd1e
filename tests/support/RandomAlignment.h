#pragma once
// Random alignments for the benchmarks and tests: sequences descended from one random
// ancestor, with point changes, runs of gaps and runs of ambiguity codes at chosen rates, and
// columns of gaps only.

#include <cstdint>

#include "ktSeq/ktSeq.h"

struct TAlignmentMix {
  double Change = 0.1;        // a position differs from the ancestor
  double Gap = 0.005;         // a run of gaps starts
  double TwoBase = 0.002;     // a run of R, Y, K, M, S, W starts
  double ThreeBase = 0.0015;  // a run of B, D, H, V starts
  double AnyBase = 0.001;     // a run of N starts
  double Other = 0;           // a run of lower case, U, X, ?, ~, * or a blank starts
  std::uint32_t LongestRun = 1;
  double GapColumn = 0;  // a column is a gap in every sequence
};

// What real alignments look like: few ambiguity codes, yet one of B, D, H, V in about half
// of the 200-column windows of a pair.
inline constexpr TAlignmentMix kRealisticMix{};
// Every kind of character often, in runs, so that windows of every make-up occur.
inline constexpr TAlignmentMix kRichMix{0.5, 0.04, 0.04, 0.04, 0.02, 0.04, 6};

TSeqSet RandomAlignment(std::uint32_t seqs, std::uint32_t length, std::uint64_t seed, const TAlignmentMix& mix);
