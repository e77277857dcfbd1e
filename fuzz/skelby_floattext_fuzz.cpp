// Skelby's printing of a float from 0 to 1 against FloatStr, for any float the bytes make.
#include <cstdint>
#include <cstring>
#include <string>

#include "FloatText.h"
#include "FuzzCheck.h"
#include "ktio/ktio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(float)) return 0;
  float value = 0;
  std::memcpy(&value, data, sizeof value);
  char text[11];
  if (skelby::FloatText11(value, text)) Check(std::string(text, 11) == FloatStr(value));
  return 0;
}
