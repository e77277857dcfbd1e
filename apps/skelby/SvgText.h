#pragma once
// Texts and numbers as the SVG pictures write them.

#include <cstddef>
#include <string>
#include <string_view>

namespace skelby {

// A number with a fixed count of decimals, "." as decimal point.
std::string Num(double v, int decimals = 1);

// A name as XML character data: markup characters escaped, and control characters and bytes
// that are not UTF-8 shown as "?".
std::string XmlText(std::string_view s);

// A name of more than `limit` characters (a UTF-8 sequence counts as one) cut to limit - 1 of
// them and an ellipsis; shorter ones as they are.
std::string Shortened(std::string_view s, std::size_t limit);

// A tick spacing of 1, 2 or 5 times a power of ten giving about `ticks` ticks over `range`.
double TickSpacing(double range, int ticks);

}  // namespace skelby
