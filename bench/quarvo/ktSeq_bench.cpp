// The sequence library on a large alignment: reading, gap-column removal, NEXUS writing (with
// and without the gap-only columns) and the look at the residues that picks the NEXUS data type,
// which comes before every headless write.
// The alignment is made in memory: 1000 sequences of 30,000 columns in lines of 60.
#include <benchmark/benchmark.h>

#include <random>

#include "ktSeq/ktSeq.h"

namespace {
// Built on the first call and kept for the process. Callers fetch it before their timed loops, so
// making it is never measured.
const std::string& AlignmentText() {
  static const std::string text = [] {
    std::mt19937 rng(1);
    const std::string bases = "ACGT";
    std::string ancestor(30000, 'A');
    for (auto& c : ancestor) c = bases[rng() % 4];
    std::string out;
    for (int i = 0; i < 1000; ++i) {
      std::string s = ancestor;
      // Positions are drawn with repetition, so at most 1,500 of the 30,000 columns (5%) differ
      // from the ancestor.
      for (int k = 0; k < 1500; ++k) s[rng() % s.size()] = "ACGTN-"[rng() % 6];
      // Must follow the point changes, which could otherwise put a letter back. Columns 0, 997,
      // ... 29,910 become gaps in every sequence, 31 in all.
      for (std::size_t c = 0; c < s.size(); c += 997) s[c] = '-';  // gap-only columns
      out += ">seq" + std::to_string(i) + "\n";
      for (std::size_t k = 0; k < s.size(); k += 60) out += s.substr(k, 60) + "\n";
    }
    return out;
  }();
  return text;
}

void BM_ReadFasta(benchmark::State& state) {
  const std::string& text = AlignmentText();
  for (auto _ : state) {
    TSeqSet set;
    benchmark::DoNotOptimize(set.AddFastaText(text));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFasta)->Unit(benchmark::kMillisecond);

// The same text through the reader that tells the format first, as every file is read: beside
// BM_ReadFasta, the cost of telling.
void BM_ReadFastaTold(benchmark::State& state) {
  const std::string& text = AlignmentText();
  for (auto _ : state) {
    TSeqSet set;
    benchmark::DoNotOptimize(set.AddAlignmentText(text, "bench"));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFastaTold)->Unit(benchmark::kMillisecond);

// On a set as the reader leaves it, with room for sequences of their own beside the raw texts
// (a copy of a set has none, and would time the growing of its buffer).
void BM_RemoveGapOnlyColumns(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TSeqSet set;
    set.AddFastaText(AlignmentText());
    state.ResumeTiming();
    set.RemoveGapOnlyColumns();
    benchmark::DoNotOptimize(set.Seqs.front().Seq.data());
  }
}
BENCHMARK(BM_RemoveGapOnlyColumns)->Unit(benchmark::kMillisecond);

// The writers gather their bytes into pieces of their own, so the copy that the output would
// otherwise make into its buffer is timed here too.
void BM_WriteNexus(benchmark::State& state) {
  TSeqSet set;
  set.AddFastaText(AlignmentText());
  std::size_t bytes = 0;
  for (auto _ : state) {
    set.WriteNexus([&bytes](std::string_view piece) { bytes += piece.size(); });
  }
  benchmark::DoNotOptimize(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteNexus)->Unit(benchmark::kMillisecond);

// The gap-only columns left out as the rows are written, as the headless -g writes: beside
// BM_RemoveGapOnlyColumns and BM_WriteNexus, what removing them first costs.
void BM_WriteNexusWithoutGapOnlyColumns(benchmark::State& state) {
  TSeqSet set;
  set.AddFastaText(AlignmentText());
  std::size_t bytes = 0;
  for (auto _ : state) {
    const TColumnSelection columns = set.ResidueColumns();
    set.WriteNexus([&bytes](std::string_view piece) { bytes += piece.size(); }, false, {}, &columns);
  }
  benchmark::DoNotOptimize(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteNexusWithoutGapOnlyColumns)->Unit(benchmark::kMillisecond);

void BM_GuessResidueKind(benchmark::State& state) {
  TSeqSet set;
  set.AddFastaText(AlignmentText());
  for (auto _ : state) benchmark::DoNotOptimize(GuessResidueKind(set));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(set.MaxLength()) * set.Count);
}
BENCHMARK(BM_GuessResidueKind)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
