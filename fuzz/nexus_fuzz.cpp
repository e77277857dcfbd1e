// Any bytes through the NEXUS reader; what it reads, the NEXUS writer writes back alike when
// the names are quoted.
#include "AlignFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TFuzzRead r = FuzzAlignReader(data, size, TAlignFormat::Nexus, {0, true});
  if (r.read) {
    FuzzRoundTrip(r.set, [](const TSeqSet& set, const TChunkSink& sink) {
      TSeqSet copy = set;
      copy.WriteNexus(sink, true);
    });
  }
  return 0;
}
