#pragma once
// The report's measures as text: what FloatStr writes for a 32-bit float, computed without a
// general decimal conversion.

#include <array>
#include <cstdint>
#include <string>

namespace skelby {

// FloatStr(value) for a float from 0 to 1 (the 11 characters "d.ddddddddd"): the value is
// rounded to nearest at 17 significant digits, then half up at the ninth decimal, in exact
// integer arithmetic. False for any other value.
bool FloatText11(float value, char* out);

// FloatStr of report values, remembering the texts of recent values (a report holds few
// distinct values). One per thread.
class TFloatTexts {
 public:
  TFloatTexts();
  // Appends FloatStr(value) to out.
  void Put(float value, std::string& out);

 private:
  struct TEntry {
    std::uint32_t Bits;
    char Text[12];
  };
  static constexpr unsigned kBits = 15;
  std::array<TEntry, 1u << kBits> entries_;
};

}  // namespace skelby
