// Skelby's hot loops, fast form against the literal one: the scan of one pair and the
// printing of the measures.
#include <benchmark/benchmark.h>

#include <random>

#include "FloatText.h"
#include "MismatchEngine.h"
#include "RandomAlignment.h"
#include "SkelbyLiteral.h"

namespace {

// Times the window scan of one sequence pair in two implementations, then three ways of turning
// the resulting floats into text. The pair is drawn once from a fixed seed and kept in a function
// static, so both scans read identical data. The text cases share one cached list of measures,
// which the fast scan fills from that same pair. Rates are given in measures, so the cases of a
// group can be compared directly.
const TSeqSet& Pair() {
  static const TSeqSet set = RandomAlignment(2, 5000, 1, kRealisticMix);
  return set;
}

void BM_ScanPairLiteral(benchmark::State& state) {
  ASingle withGaps, withoutGaps;
  for (auto _ : state) {
    // The std::string copies are made in every iteration, so their cost is part of the literal
    // time.
    skelby::literal::ScanWindows(std::string(Pair().Seqs[0].Seq), std::string(Pair().Seqs[1].Seq), 1,
                                 static_cast<std::uint32_t>(state.range(0)), skelby::TSeqType::Nucleotide, withGaps,
                                 withoutGaps);
    benchmark::DoNotOptimize(withGaps.data());
  }
  // Counts the entries of withGaps alone, though the scan is given withoutGaps to fill as well.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(withGaps.size()));
}
BENCHMARK(BM_ScanPairLiteral)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ScanPairFast(benchmark::State& state) {
  ASingle withGaps, withoutGaps;
  for (auto _ : state) {
    skelby::ScanWindows(Pair().Seqs[0].Seq, Pair().Seqs[1].Seq, 1, static_cast<std::uint32_t>(state.range(0)),
                        skelby::TSeqType::Nucleotide, withGaps, withoutGaps);
    benchmark::DoNotOptimize(withGaps.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(withGaps.size()));
}
BENCHMARK(BM_ScanPairFast)->Arg(200)->Unit(benchmark::kMillisecond);

// The measures of one pair: the values the printing meets in a report.
const ASingle& Values() {
  static const ASingle values = [] {
    ASingle withGaps, withoutGaps;
    skelby::ScanWindows(Pair().Seqs[0].Seq, Pair().Seqs[1].Seq, 1, 200, skelby::TSeqType::Nucleotide, withGaps,
                        withoutGaps);
    // Both lists are joined, so the text cases meet values of either kind.
    withGaps.insert(withGaps.end(), withoutGaps.begin(), withoutGaps.end());
    return withGaps;
  }();
  return values;
}

void BM_FloatStr(benchmark::State& state) {
  for (auto _ : state) {
    for (float v : Values()) benchmark::DoNotOptimize(FloatStr(v));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Values().size()));
}
BENCHMARK(BM_FloatStr)->Unit(benchmark::kMillisecond);

void BM_FloatText11(benchmark::State& state) {
  char text[11];
  for (auto _ : state) {
    for (float v : Values()) {
      skelby::FloatText11(v, text);
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Values().size()));
}
BENCHMARK(BM_FloatText11)->Unit(benchmark::kMillisecond);

void BM_FloatTexts(benchmark::State& state) {
  skelby::TFloatTexts texts;
  THugeText cells;
  for (auto _ : state) {
    // Each iteration starts a new writer on the same cells and ends it before the data is used;
    // texts outlives the iterations.
    skelby::TTextOut out(cells);
    for (float v : Values()) texts.PutCell(v, out);
    out.End();
    benchmark::DoNotOptimize(cells.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Values().size()));
}
BENCHMARK(BM_FloatTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
