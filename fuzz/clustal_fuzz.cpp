// Any bytes through the Clustal reader; what it reads, Clustal and Stockholm write back alike.
#include "AlignFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TFuzzRead r = FuzzAlignReader(data, size, TAlignFormat::Clustal, {});
  if (r.read) {
    FuzzRoundTrip(r.set, [](const TSeqSet& set, const TChunkSink& sink) { set.WriteClustal(sink); });
    // A name starting "#" is Stockholm markup, which its writer refuses.
    if (!NameStartsWith(r.set, '#')) {
      FuzzRoundTrip(
          r.set, [](const TSeqSet& set, const TChunkSink& sink) { set.WriteStockholm(sink); }, '.');
    }
  }
  return 0;
}
