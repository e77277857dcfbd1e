// Any text through the whole-number and real-number rules and back through the number writer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "ktio/ktio.h"
#include "ktio/numtext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto v = TextToInt64(text)) {
    // A whole number written in decimal reads back as itself.
    Check(TextToInt64(std::to_string(*v)) == v);
    Check(TextToUInt32Low(text) == static_cast<std::uint32_t>(static_cast<std::uint64_t>(*v)));
    // Stored in 32 bits only when the value fits them, signed or unsigned.
    const bool fits = *v >= INT32_MIN && *v <= std::int64_t{UINT32_MAX};
    Check(TextToDWord(text) == (fits ? TextToUInt32Low(text) : std::nullopt));
  } else {
    Check(!TextToUInt32Low(text) && !TextToDWord(text));
  }
  if (const auto r = TextToReal(text); r && std::isfinite(*r)) {
    const std::string fixed = FloatStrWD(*r, 0, 9);
    Check(!fixed.empty() && fixed.find('.') != std::string::npos);
    Check((*r < 0) == (fixed[0] == '-'));
  }
  if (size >= 2) {
    // FloatStrWD with any width and decimals on a value made of the bytes.
    long double v = 0;
    std::memcpy(&v, data, std::min(size, sizeof(v)));
    const std::string s = FloatStrWD(v, data[0] % 40, data[1] % 30);
    Check(!s.empty());
  }
  return 0;
}
