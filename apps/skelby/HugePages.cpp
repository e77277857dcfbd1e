#include "HugePages.h"

namespace skelby {

void ReserveOnHugePages(THugeText& text, std::size_t bytes) {
  if (text.capacity() >= bytes) return;
  // The string's terminator takes a byte of the block.
  if (bytes + 1 >= kLeastHugeBlock) text = THugeText();
  text.reserve(HugeBlockBytes(bytes + 1) - 1);
}

void ReserveOnHugePages(AHugeSingle& values, std::size_t count) {
  if (values.capacity() >= count) return;
  if (count * sizeof(float) >= kLeastHugeBlock) values = AHugeSingle();
  values.reserve(HugeBlockBytes(count * sizeof(float)) / sizeof(float));
}

}  // namespace skelby
