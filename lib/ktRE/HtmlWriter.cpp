/*
 * Streams a figure as an HTML page, filling one pre element line by line and run by run. A run not
 * in the default format gets its own span, closed in the same callback, so spans never nest. Text
 * escapes what it writes; Put does not.
 */
#include "ktRE/HtmlWriter.h"

#include "ktRE/MarkupOut.h"
#include "ktRE/ktRE.h"

namespace {

void OpenSpan(TMarkupOut& out, const TCharFormat& format) {
  out.Put("<span style=\"");
  if (format.Color) out.Put("color:" + HexRgb(ShownRgb(*format.Color)) + ";");
  if (format.BackColor) out.Put("background-color:" + HexRgb(ShownRgb(*format.BackColor)) + ";");
  if (format.Style & kREBold) out.Put("font-weight:bold;");
  if (format.Style & kREItalic) out.Put("font-style:italic;");
  const bool underline = (format.Style & kREUnderline) != 0, strike = (format.Style & kREStrikeOut) != 0;
  // Both lines share one declaration, since a second text-decoration would override the first.
  if (underline && strike) {
    out.Put("text-decoration:underline line-through;");
  } else if (underline || strike) {
    out.Put(underline ? "text-decoration:underline;" : "text-decoration:line-through;");
  }
  out.Put("\">");
}

}  // namespace

void WriteHtml(const TFigure& figure, std::string_view title, const TChunkSink& sink) {
  TMarkupOut out(sink);
  out.Put("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
  out.Text(title);
  out.Put("</title>\n</head>\n<body>\n<pre style=\"font-family:'");
  out.Put(kREFontName);
  out.Put("',monospace;font-size:", static_cast<std::size_t>(kREFontPixels));
  const std::size_t tabCells = TabStopCells(figure.View);
  out.Put("px;tab-size:", tabCells);
  out.Put(";-moz-tab-size:", tabCells);
  // HTML parsers drop a newline right after the pre tag, so this one keeps an empty first line
  // from vanishing.
  out.Put(";\">\n");
  const TCharFormat plain;
  figure.ForEachLine([&](const TRichDocument& doc, std::size_t line) {
    const std::string_view text = doc.LineText(line);
    doc.ForEachRun(line, [&](std::size_t start, std::size_t end, const TCharFormat& format) {
      // The break's own format shows nowhere.
      end = std::min(end, text.size());
      // A run holding only the break is empty once cut, and gets no span.
      if (start >= end) return;
      if (format != plain) OpenSpan(out, format);
      out.Text(text.substr(start, end - start));
      if (format != plain) out.Put("</span>");
    });
    out.Put('\n');
  });
  out.Put("</pre>\n</body>\n</html>\n");
  // The last piece reaches the sink only here.
  out.Flush();
}
