// Two steps of a framing run on a 4000 x 4000 8-bit image, in memory.
#include <benchmark/benchmark.h>

#include "Frame.h"
#include "ktImage/ktBmp.h"

namespace {

// A diagonal ramp: each pixel holds the low 8 bits of x + y, so the one at (200, 100) gets 300 -
// 256 = 44.
TBitmap Source() {
  TBitmap b = *NewBitmap8(4000, 4000);
  for (std::int32_t y = 0; y < b.Height(); ++y) {
    for (std::int32_t x = 0; x < b.Width(); ++x) b.ScanLine(y)[x] = static_cast<std::uint8_t>(x + y);
  }
  return b;
}

pellow::FrameParams Params() {
  pellow::FrameParams p;
  p.FrameSize = 20;
  p.MajorEvery = 100;
  p.MinorEvery = 10;
  p.MajorInset = 16;
  p.MinorInset = 18;
  p.UseMajor = true;
  p.UseMinor = true;
  return p;
}

std::string Encode(const TBitmap& b) {
  std::string out;
  // The writer delivers the file in pieces; joined here, they form the one contiguous text that
  // ReadBmp takes.
  WriteBmp(b, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

void BM_ReadBmp(benchmark::State& state) {
  // Made once before the loop, so only the decoding is timed.
  const std::string file = Encode(Source());
  for (auto _ : state) benchmark::DoNotOptimize(ReadBmp(file));
}
BENCHMARK(BM_ReadBmp)->Unit(benchmark::kMillisecond);

void BM_MakeFrame(benchmark::State& state) {
  const TBitmap source = Source();
  for (auto _ : state) benchmark::DoNotOptimize(pellow::MakeFrame(source, Params()));
}
BENCHMARK(BM_MakeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
