/*
 * Writes a rich text document as one HTML page, passing the output through a piece buffer to the
 * sink. WriteHtml puts out the head, then walks the lines and their format runs inside a single
 * pre element, where OpenSpan turns a run's format into inline styles and Text escapes its
 * characters. The final Flush is needed to hand over what is still buffered.
 */
#include "ktRE/HtmlWriter.h"

#include <array>
#include <cstdio>

#include "ktRE/PieceBuffer.h"
#include "ktRE/ktRE.h"
#include "ktio/cp1252.h"

namespace {

std::string Hex(TRgb rgb) {
  // Room for the hash sign, six digits and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.R, rgb.G, rgb.B);
  return text;
}

class THtmlOut : public TPieceBuffer {
 public:
  using TPieceBuffer::TPieceBuffer;
  void Text(std::string_view text) {
    for (const char c : text) {
      // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
      // tests.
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
        // A decimal reference keeps the output in ASCII: byte 0x01 becomes &#9217; and the code
        // page's 0x80, the euro sign, &#8364;.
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
  // Both lines must share one declaration, because a second text-decoration would override the
  // first.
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
  // HTML parsers drop a newline directly after the pre tag, so this one is not shown, and an empty
  // first line of the document survives.
  out.Put(";\">\n");
  const TCharFormat plain;
  for (std::size_t line = 0; line < view.LineCount(); ++line) {
    const std::string_view text = view.LineText(line);
    view.ForEachRun(line, [&](std::size_t start, std::size_t end, const TCharFormat& format) {
      // The break's own format shows nowhere.
      end = std::min(end, text.size());
      // A run that covers only the break is empty after the cut: with 5 characters of text, a run
      // from 5 to 6 writes nothing.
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
