#pragma once
// The pieces the strict readers of the HTML page and the SVG picture share: stepping through the
// fixed form and taking entities back to the bytes written. Each throws std::runtime_error
// ("refused: ...") naming what it did not find.

#include <cstddef>
#include <string>
#include <string_view>

#include "ktRE/TRichDocument.h"

[[noreturn]] void Refuse(const std::string& what);
// The text from `pos` up to `end`, which must come; `pos` moves past it.
std::string_view Until(std::string_view text, std::size_t& pos, std::string_view end);
// `expected` must stand at `pos`; `pos` moves past it.
void Expect(std::string_view text, std::size_t& pos, std::string_view expected);
// The byte of code page 1252 that an entity (its name between & and ;) stands for: the four of
// markup, a character of the code page from 0x80 on, a control picture. Refuses any other.
char EntityByte(std::string_view entity);
// A colour as "#rrggbb" in small letters, as the writers give it.
TRgb HexColour(std::string_view hex);
