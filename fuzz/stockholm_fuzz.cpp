// Any bytes through the Stockholm reader; what it reads, Stockholm and Clustal write back alike.
#include "AlignFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TFuzzRead r = FuzzAlignReader(data, size, TAlignFormat::Stockholm, {'.'});
  if (r.read) {
    FuzzRoundTrip(
        r.set, [](const TSeqSet& set, const TChunkSink& sink) { set.WriteStockholm(sink); }, '.');
    FuzzRoundTrip(r.set, [](const TSeqSet& set, const TChunkSink& sink) { set.WriteClustal(sink); });
  }
  return 0;
}
