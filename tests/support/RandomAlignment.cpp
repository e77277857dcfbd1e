/*
 * Copies one random ancestor into each sequence, then walks it: a draw per step either starts a
 * run of special characters or leaves a base that may change. Gap columns are stamped over all
 * sequences last. The draws come from seeded generators in a fixed order, so adding or moving one
 * changes the alignments that a seed gives.
 */
#include "RandomAlignment.h"

#include <random>
#include <string_view>
#include <vector>

TSeqSet RandomAlignment(std::uint32_t seqs, std::uint32_t length, std::uint64_t seed, const TAlignmentMix& mix) {
  constexpr std::string_view kBases = "ACGT", kTwo = "RYKMSW", kThree = "BDHV", kOther = "acgtrybdhvnUX?~* ";
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> chance(0, 1);
  auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  std::string ancestor(length, 'A');
  for (char& c : ancestor) c = pick(kBases);
  std::vector<std::string> texts(seqs);
  for (std::uint32_t s = 0; s < seqs; ++s) {
    std::string& seq = texts[s] = ancestor;
    for (std::uint32_t p = 0; p < length;) {
      std::string_view run;
      const double roll = chance(random);
      // The edge grows along the chain, giving each rate its own slice: by default a roll below
      // 0.005 is a gap, and one from there to 0.007 a two-base code.
      double edge = mix.Gap;
      if (roll < edge)
        run = "-";
      else if (roll < (edge += mix.TwoBase))
        run = kTwo;
      else if (roll < (edge += mix.ThreeBase))
        run = kThree;
      else if (roll < (edge += mix.AnyBase))
        run = "N";
      else if (roll < (edge += mix.Other))
        run = kOther;
      if (run.empty()) {
        if (chance(random) < mix.Change) seq[p] = pick(kBases);
        ++p;
        continue;
      }
      // Gives 1 to LongestRun, which must not be 0 as it is the divisor.
      const std::uint32_t runLength = 1 + static_cast<std::uint32_t>(random() % mix.LongestRun);
      for (std::uint32_t k = 0; k < runLength && p < length; ++k, ++p) seq[p] = pick(run);
    }
  }
  // Drawn apart from the sequences, so that the alignments of every other mix stay as they are.
  if (mix.GapColumn > 0) {
    std::mt19937_64 columns(seed ^ 0x9E3779B97F4A7C15u);
    for (std::uint32_t p = 0; p < length; ++p) {
      if (chance(columns) >= mix.GapColumn) continue;
      for (std::string& seq : texts) seq[p] = '-';
    }
  }
  TSeqSet set;
  for (std::uint32_t s = 0; s < seqs; ++s) set.AddSeq("seq" + std::to_string(s + 1), texts[s], texts[s]);
  return set;
}
