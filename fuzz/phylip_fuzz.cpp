// Any bytes through the PHYLIP reader, in each of its four readings.
#include "AlignFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzAlignReader(data, size, TAlignFormat::Phylip, {});
  return 0;
}
