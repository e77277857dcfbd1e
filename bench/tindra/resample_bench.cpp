// The resampling loop on its own: one replicate of a 200 x 20,000 alignment into a sink that
// keeps nothing, beside copying the same number of bytes, so the ratio is read off one run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "Resample.h"

namespace {

TSeqSet MadeUpAlignment(std::uint32_t count, std::uint32_t columns) {
  std::mt19937 rng(2024);
  std::string fasta;
  for (std::uint32_t i = 0; i < count; ++i) {
    fasta += ">s" + std::to_string(i) + "\n";
    for (std::uint32_t c = 0; c < columns; ++c) fasta += "ACGT-"[rng() % 5];
    fasta += "\n";
  }
  TSeqSet set;
  set.AddFastaText(fasta);
  return set;
}

void BM_Resample(benchmark::State& state) {
  const TSeqSet set = MadeUpAlignment(200, 20000);
  const tindra::TResampler resampler(set);
  tindra::TRandomStream random;
  std::size_t bytes = 0;
  for (auto _ : state) {
    resampler.Write(20000, random, [&bytes](std::string_view piece) {
      benchmark::DoNotOptimize(piece.data());
      bytes += piece.size();
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_Resample)->Unit(benchmark::kMillisecond);

void BM_CopySameBytes(benchmark::State& state) {
  const std::size_t size = 200 * (20000 + 10);
  const std::string from(size, 'A');
  std::string to(size, '\0');
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
