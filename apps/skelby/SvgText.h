#pragma once
// Texts and numbers as the SVG pictures write them: names shown character by character, cut to
// fit by an estimate of their width, as XML character data.

#include <string>
#include <string_view>

namespace skelby {

// A number with a fixed count of decimals, "." as decimal point.
std::string Num(double v, int decimals = 1);

// What a text shows, character by character.
using TChars = std::u32string;

// A sequence name shows its bytes as code page 1252, as the windows show them.
TChars NameChars(std::string_view name);

// A file name is UTF-8, as the file dialogs show it; a byte that is not shows as "?".
TChars FileNameChars(std::string_view name);

// The width of a text in pixels at a font size, estimated so that a text estimated to fit does.
double TextWidth(const TChars& text, double fontSize);

// The text cut with an ellipsis so that it takes at most `limit` pixels: its start kept, or with
// keepEnd its end.
TChars Shortened(const TChars& text, double limit, double fontSize, bool keepEnd = false);

// Characters as XML character data in UTF-8: markup characters escaped, control characters,
// which XML cannot hold, shown as "?".
std::string XmlText(const TChars& text);

// A text element's content that shows `shown` and gives the whole text as its title.
std::string Titled(const TChars& whole, const TChars& shown);

// A tick spacing of 1, 2 or 5 times a power of ten giving about `ticks` ticks over `range`.
double TickSpacing(double range, int ticks);

}  // namespace skelby
