// Veltra's view at the size of a large alignment: 1,000 lines of 10,000 columns marked with
// 100,000 stretches the way the annotation marks them, then saved as RTF to a counting sink.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "ktRE/RtfWriter.h"
#include "ktRE/ktRE.h"

namespace {

constexpr std::size_t kLines = 1000, kColumns = 10000, kStretches = 100000;

TRichDocument PlainDocument() {
  TRichDocument doc;
  std::string line(kColumns, 'A');
  for (std::size_t i = 0; i < kColumns; ++i) line[i] = "ACGT-"[i * 7 % 5];
  for (std::size_t i = 0; i < kLines; ++i) doc.AppendLine(line);
  return doc;
}

// Sites: underline and a colour over a few columns, bold or strike-out per residue; windows: a
// yellow background over longer stretches. Placed by a fixed pseudo-random sequence.
void Mark(TRichDocument& doc) {
  std::uint32_t state = 12345;
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (std::size_t s = 0; s < kStretches; s += 4) {
    const std::size_t line = next() % kLines, column = next() % kColumns, length = 4 + next() % 12;
    REStyleRange(doc, line, column, length, kREUnderline);
    REColorRange(doc, line, column, length, 0xFF0000 + (next() % 6));
    REAddStyleRange(doc, line, column + 1, 1, next() % 2 ? kREBold : kREStrikeOut);
    REBackColorRange(doc, next() % kLines, next() % kColumns, 20, 0x00FFFF);
  }
}

void BM_MarkStretches(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TRichDocument doc = PlainDocument();
    state.ResumeTiming();
    Mark(doc);
    benchmark::DoNotOptimize(doc.LineRuns(0).size());
  }
  state.counters["stretches"] = static_cast<double>(kStretches);
}
BENCHMARK(BM_MarkStretches)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state) {
  TRichDocument doc = PlainDocument();
  Mark(doc);
  std::size_t runs = 0;
  for (std::size_t line = 0; line < kLines; ++line) runs += doc.LineRuns(line).size();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    WriteRtf(doc, [&bytes](std::string_view piece) { bytes += piece.size(); });
  }
  state.counters["rtf_bytes"] = static_cast<double>(bytes);
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
