#pragma once
// The texts of the tools are 8-bit strings, one byte a column, read as Windows code page 1252
// wherever a character must be shown or written: the window, its message boxes, the RTF
// (which declares the code page) and the HTML. This is the one table of that code page.

#include <optional>

// The character a byte stands for; the five bytes the code page leaves undefined stand for
// themselves.
char32_t Cp1252ToUnicode(unsigned char byte);
// The byte that stands for a character, or nothing when the code page has none for it.
std::optional<unsigned char> UnicodeToCp1252(char32_t character);
