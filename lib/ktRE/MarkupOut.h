#pragma once
// The pieces of the HTML and SVG writers: text as markup character data that any XML or HTML
// reader takes, in pure ASCII.

#include <string_view>

#include "ktRE/PieceBuffer.h"

class TMarkupOut : public TPieceBuffer {
 public:
  using TPieceBuffer::TPieceBuffer;
  // &, <, > and " escaped; bytes from 0x80 on as the characters of code page 1252 and control
  // bytes (and DEL) as their Unicode pictures (U+2400 on), both as numeric references: no reader
  // would show a control byte, and XML refuses most of them. A tab stays as it is.
  void Text(std::string_view text);
};
