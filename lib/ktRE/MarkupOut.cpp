/*
 * Escapes text byte by byte, so the result does not depend on how a caller cuts it into calls.
 */
#include "ktRE/MarkupOut.h"

#include "ktio/cp1252.h"

void TMarkupOut::Text(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      Put("&amp;");
    } else if (c == '<') {
      Put("&lt;");
    } else if (c == '>') {
      Put("&gt;");
    } else if (c == '"') {
      Put("&quot;");
    } else if (c == '\t' || (byte >= 0x20 && byte < 0x7F)) {
      Put(c);
    } else {
      // Byte 0x01 gives 0x2401, written in decimal as 9217; DEL does not fit that sum and is
      // mapped by itself.
      const char32_t u = byte < 0x20 ? 0x2400 + byte : byte == 0x7F ? 0x2421 : Cp1252ToUnicode(byte);
      Put("&#", u);
      Put(';');
    }
  }
}
