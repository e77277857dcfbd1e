#include "ktRE/SvgWriter.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ktRE/MarkupOut.h"
#include "ktRE/ktRE.h"

namespace {

// Courier New advances 1229/2048 of its size; its lines lie 2320/2048 of it apart (17 pixels at
// 15), with the baseline 13 pixels below a row's top. Rows and lines lie on whole pixels, so
// that the lines come out sharp.
constexpr double kCellPixels = kREFontPixels * 1229.0 / 2048.0;
constexpr std::size_t kRowPixels = 17, kBaseline = 13, kUnderline = 14, kStrikeOut = 9, kMargin = 8;
constexpr std::string_view kFonts = "'Courier New','Liberation Mono','Nimbus Mono PS',monospace";

// A length in pixels with at most two decimals, without trailing zeros.
std::string Pixels(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// The width of `cells` cells.
double CellsWide(std::size_t cells) { return static_cast<double>(cells) * kCellPixels; }

std::string CellX(std::size_t cell) { return Pixels(static_cast<double>(kMargin) + CellsWide(cell)); }

class TSvgOut : public TMarkupOut {
 public:
  using TMarkupOut::TMarkupOut;
  // A filled rectangle over cells from .. to - 1, `height` pixels from `top`.
  void Box(std::size_t from, std::size_t to, std::size_t top, std::size_t height, TRgb fill) {
    Put("<rect x=\"" + CellX(from) + "\" y=\"");
    Put(std::to_string(top));
    Put("\" width=\"" + Pixels(CellsWide(to - from)) + "\" height=\"");
    Put(std::to_string(height));
    Put("\" fill=\"" + HexRgb(fill) + "\"/>\n");
  }
  void TextAt(std::size_t cell, std::size_t baseline, const TCharFormat& format, std::string_view text) {
    Put("<text x=\"" + CellX(cell) + "\" y=\"");
    Put(std::to_string(baseline));
    Put("\"");
    if (format.Color) Put(" fill=\"" + HexRgb(ShownRgb(*format.Color)) + "\"");
    if (format.Style & kREBold) Put(" font-weight=\"bold\"");
    if (format.Style & kREItalic) Put(" font-style=\"italic\"");
    Put(">");
    Text(text);
    Put("</text>\n");
  }
};

// Calls f(from, to, format, text) for each stretch of one format of the line that shows, cut at
// its tabs: the characters `text`, in cells from .. to - 1 (a tab's cells belong to the stretch
// before it, with an empty text after the tab's stop).
template <typename F>
void ForEachStretch(const TRichDocument& doc, std::size_t line, std::size_t tabCells, F&& f) {
  const std::string_view text = doc.LineText(line);
  doc.ForEachRun(line, [&](std::size_t start, std::size_t end, const TCharFormat& format) {
    end = std::min(end, text.size());
    while (start < end) {
      const std::size_t tab = std::min(text.find('\t', start), end);
      const std::size_t next = std::min(tab + 1, end);
      f(CellOf(text, start, tabCells), CellOf(text, next, tabCells), format, text.substr(start, tab - start));
      start = next;
    }
  });
}

void WriteLine(TSvgOut& out, const TRichDocument& doc, std::size_t line, std::size_t row, std::size_t tabCells) {
  const std::size_t top = kMargin + row * kRowPixels;
  // Backgrounds first, then the letters, then the lines over them.
  ForEachStretch(doc, line, tabCells, [&](std::size_t from, std::size_t to, const TCharFormat& format, auto) {
    if (format.BackColor) out.Box(from, to, top, kRowPixels, ShownRgb(*format.BackColor));
  });
  ForEachStretch(doc, line, tabCells,
                 [&](std::size_t from, std::size_t, const TCharFormat& format, std::string_view text) {
                   if (!text.empty()) out.TextAt(from, top + kBaseline, format, text);
                 });
  ForEachStretch(doc, line, tabCells, [&](std::size_t from, std::size_t to, const TCharFormat& format, auto) {
    const TRgb ink = format.Color ? ShownRgb(*format.Color) : TRgb{};
    if (format.Style & kREUnderline) out.Box(from, to, top + kUnderline, 1, ink);
    if (format.Style & kREStrikeOut) out.Box(from, to, top + kStrikeOut, 1, ink);
  });
}

}  // namespace

void WriteSvg(const TFigure& figure, std::string_view title, const TChunkSink& sink) {
  const std::size_t tabCells = TabStopCells(figure.View);
  std::size_t widest = 0, rows = 0;
  figure.ForEachLine([&](const TRichDocument& doc, std::size_t line) {
    widest = std::max(widest, CellOf(doc.LineText(line), doc.LineText(line).size(), tabCells));
    ++rows;
  });
  const std::string width = Pixels(2.0 * kMargin + CellsWide(widest));
  const std::string height = std::to_string(2 * kMargin + rows * kRowPixels);
  TSvgOut out(sink);
  out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
          "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n<title>");
  out.Text(title);
  out.Put("</title>\n<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n");
  out.Put("<g font-family=\"");
  out.Put(kFonts);
  out.Put("\" font-size=\"", static_cast<std::size_t>(kREFontPixels));
  out.Put("\" fill=\"#000000\" xml:space=\"preserve\">\n");
  std::size_t row = 0;
  figure.ForEachLine([&](const TRichDocument& doc, std::size_t line) { WriteLine(out, doc, line, row++, tabCells); });
  out.Put("</g>\n</svg>\n");
  out.Flush();
}
