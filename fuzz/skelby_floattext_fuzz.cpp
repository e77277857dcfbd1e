// Skelby's printing of floats against FloatStr, for any floats the bytes make (four bytes each):
// the exact conversion of a float from 0 to 1, and the cache of recent texts the report writer
// uses, which keeps its entries from one run to the next as it does over a report, so that
// values meet both empty and taken slots.
#include <cstdint>
#include <cstring>
#include <string>

#include "FloatText.h"
#include "FuzzCheck.h"
#include "ktio/ktio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static skelby::TFloatTexts texts;
  for (std::size_t at = 0; at + sizeof(float) <= size; at += sizeof(float)) {
    float value = 0;
    std::memcpy(&value, data + at, sizeof value);
    char text[11];
    if (skelby::FloatText11(value, text)) Check(std::string(text, 11) == FloatStr(value));
    THugeText cells;
    skelby::TTextOut out(cells);
    texts.PutCell(value, out);
    texts.PutCell(value, out);
    out.End();
    Check(std::string_view(cells) == "\t" + FloatStr(value) + "\t" + FloatStr(value));
  }
  return 0;
}
