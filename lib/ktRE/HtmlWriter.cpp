#include "ktRE/HtmlWriter.h"

#include <array>
#include <cstdio>

#include "ktRE/PieceBuffer.h"
#include "ktRE/ktRE.h"

char32_t Cp1252ToUnicode(unsigned char byte) {
  // 0x80..0x9F; 0 where the code page leaves the byte undefined.
  static constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
  return byte;
}

namespace {

std::string Hex(TRgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.R, rgb.G, rgb.B);
  return text;
}

class THtmlOut : public TPieceBuffer {
 public:
  using TPieceBuffer::TPieceBuffer;
  void Text(std::string_view text) {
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
        // Control bytes (and DEL) as their pictures, the others as the code page's characters.
        const char32_t u = byte < 0x20 ? 0x2400 + byte : byte == 0x7F ? 0x2421 : Cp1252ToUnicode(byte);
        Put("&#", u);
        Put(';');
      }
    }
  }
};

void OpenSpan(THtmlOut& out, const TCharFormat& format) {
  out.Put("<span style=\"");
  if (format.Color) out.Put("color:" + Hex(ShownRgb(*format.Color)) + ";");
  if (format.BackColor) out.Put("background-color:" + Hex(ShownRgb(*format.BackColor)) + ";");
  if (format.Style & kREBold) out.Put("font-weight:bold;");
  if (format.Style & kREItalic) out.Put("font-style:italic;");
  const bool underline = (format.Style & kREUnderline) != 0, strike = (format.Style & kREStrikeOut) != 0;
  if (underline && strike) {
    out.Put("text-decoration:underline line-through;");
  } else if (underline || strike) {
    out.Put(underline ? "text-decoration:underline;" : "text-decoration:line-through;");
  }
  out.Put("\">");
}

}  // namespace

void WriteHtml(const TRichDocument& view, std::string_view title, const TChunkSink& sink) {
  THtmlOut out(sink);
  out.Put("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
  out.Text(title);
  out.Put("</title>\n</head>\n<body>\n<pre style=\"font-family:'");
  out.Put(kREFontName);
  out.Put("',monospace;font-size:", static_cast<std::size_t>(kREFontPixels));
  const std::size_t tabCells = TabStopCells(view);
  out.Put("px;tab-size:", tabCells);
  out.Put(";-moz-tab-size:", tabCells);
  out.Put(";\">\n");
  const TCharFormat plain;
  for (std::size_t line = 0; line < view.LineCount(); ++line) {
    const std::string_view text = view.LineText(line);
    view.ForEachRun(line, [&](std::size_t start, std::size_t end, const TCharFormat& format) {
      // The break's own format shows nowhere.
      end = std::min(end, text.size());
      if (start >= end) return;
      if (format != plain) OpenSpan(out, format);
      out.Text(text.substr(start, end - start));
      if (format != plain) out.Put("</span>");
    });
    out.Put('\n');
  }
  out.Put("</pre>\n</body>\n</html>\n");
  out.Flush();
}
