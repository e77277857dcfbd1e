#include "ktRE/SvgWriter.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// How a stretch's letters are drawn: their colour as shown (none: the default) and bold or italic.
struct TInk {
  std::optional<TRgb> Color;
  std::uint8_t Style = 0;
  bool operator==(const TInk&) const = default;
};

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
  void TextAt(std::size_t cell, std::size_t baseline, const TInk& ink, std::string_view text) {
    Put("<text x=\"" + CellX(cell) + "\" y=\"");
    Put(std::to_string(baseline));
    Put("\"");
    if (ink.Color) Put(" fill=\"" + HexRgb(*ink.Color) + "\"");
    if (ink.Style & kREBold) Put(" font-weight=\"bold\"");
    if (ink.Style & kREItalic) Put(" font-style=\"italic\"");
    Put(">");
    Text(text);
    Put("</text>\n");
  }
};

// A stretch of one format of a line between tabs: its characters, in cells From .. To - 1 (a
// tab's cells belong to the stretch before it, whose text ends before them).
struct TStretch {
  std::size_t From, To;
  const TCharFormat* Format;
  std::string_view Text;
};

void CutIntoStretches(const TRichDocument& doc, std::size_t line, std::size_t tabCells,
                      std::vector<TStretch>& stretches) {
  stretches.clear();
  const std::string_view text = doc.LineText(line);
  doc.ForEachRun(line, [&](std::size_t start, std::size_t end, const TCharFormat& format) {
    end = std::min(end, text.size());
    while (start < end) {
      const std::size_t tab = std::min(text.find('\t', start), end);
      const std::size_t next = std::min(tab + 1, end);
      stretches.push_back(
          {CellOf(text, start, tabCells), CellOf(text, next, tabCells), &format, text.substr(start, tab - start)});
      start = next;
    }
  });
}

// Calls draw(from, to, colour) for each run of neighbouring stretches that `colour` gives one
// colour (none: nothing drawn), so that a mark over stretches of other formats is drawn once.
template <typename C, typename D>
void ForEachMark(const std::vector<TStretch>& stretches, C&& colour, D&& draw) {
  std::optional<TRgb> open;
  std::size_t from = 0, to = 0;
  for (const TStretch& s : stretches) {
    const std::optional<TRgb> c = colour(*s.Format);
    if (open && c == open && s.From == to) {
      to = s.To;
      continue;
    }
    if (open) draw(from, to, *open);
    open = c;
    from = s.From;
    to = s.To;
  }
  if (open) draw(from, to, *open);
}

void WriteLine(TSvgOut& out, const std::vector<TStretch>& stretches, std::size_t top) {
  const auto shown = [](const std::optional<TREColor>& c) { return c ? std::optional(ShownRgb(*c)) : std::nullopt; };
  // Backgrounds first, then the letters, then the lines over them.
  ForEachMark(
      stretches, [&](const TCharFormat& f) { return shown(f.BackColor); },
      [&](std::size_t from, std::size_t to, TRgb c) { out.Box(from, to, top, kRowPixels, c); });
  // Letters of one ink that follow one another without a tab are one text, whatever lies under
  // or over them.
  std::optional<TInk> open;
  std::size_t start = 0;
  std::string letters;
  const auto flush = [&] {
    if (open && !letters.empty()) out.TextAt(start, top + kBaseline, *open, letters);
  };
  for (const TStretch& s : stretches) {
    const TInk ink{shown(s.Format->Color), static_cast<std::uint8_t>(s.Format->Style & (kREBold | kREItalic))};
    if (open && ink == *open && s.From == start + letters.size()) {
      letters += s.Text;
      continue;
    }
    flush();
    open = ink;
    start = s.From;
    letters = s.Text;
  }
  flush();
  for (const auto& line : {std::pair{kREUnderline, kUnderline}, std::pair{kREStrikeOut, kStrikeOut}}) {
    const std::uint8_t style = line.first;
    const std::size_t offset = line.second;
    ForEachMark(
        stretches,
        [&](const TCharFormat& f) {
          return (f.Style & style) ? std::optional(shown(f.Color).value_or(TRgb{})) : std::nullopt;
        },
        [&](std::size_t from, std::size_t to, TRgb c) { out.Box(from, to, top + offset, 1, c); });
  }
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
  std::vector<TStretch> stretches;
  figure.ForEachLine([&](const TRichDocument& doc, std::size_t line) {
    CutIntoStretches(doc, line, tabCells, stretches);
    WriteLine(out, stretches, kMargin + kRowPixels * row++);
  });
  out.Put("</g>\n</svg>\n");
  out.Flush();
}
