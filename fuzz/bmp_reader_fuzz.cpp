// libFuzzer target for the BMP reader: any input is refused with EInvalidGraphic or decodes;
// what decodes shows on screen, and a small image written back reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ktImage/ktBmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBitmap bitmap;
  try {
    bitmap = ReadBmp({reinterpret_cast<const char*>(data), size});
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  // Larger images (an RLE file of a few bytes may declare many pixels) are only decoded: the
  // round trip's code is the same for every size, and its time grows with the pixels.
  if (std::int64_t{bitmap.Width()} * bitmap.Height() > (1 << 16)) return 0;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(bitmap.Width()));
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) bitmap.RowToRgb(y, row.data());
  std::string written;
  WriteBmp(bitmap, [&written](std::string_view piece) { written.append(piece); });
  if (!(ReadBmp(written) == bitmap)) std::abort();
  return 0;
}
