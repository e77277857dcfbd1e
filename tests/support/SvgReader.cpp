/*
 * Turns a picture of monospaced text back into a grid of cells, and lays out lines read from RTF
 * on the same kind of grid, so that the two can be compared cell by cell. The fixed head gives the
 * size, then rectangles and texts are collected, and three passes apply them: backgrounds, texts,
 * and last the lines under and through, which are checked against the text's colour. Both grids go
 * through VisibleCell, so that differences which do not show on a blank do not count.
 */
#include "SvgReader.h"

#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

#include "MarkupScan.h"
#include "ktRE/ktRE.h"

namespace {

// The layout the writer promises: cells of Courier New's advance, rows of 17 pixels, an 8-pixel
// margin; text on the baseline 13 pixels into a row, underline 14 and strike-out 9 pixels in.
constexpr double kCell = kREFontPixels * 1229.0 / 2048.0;
constexpr long kRow = 17, kMargin = 8, kBaseline = 13, kUnderline = 14, kStrikeOut = 9;
// Compared byte for byte; its black fill is what a text without a fill of its own inherits.
constexpr std::string_view kGroup =
    "<g font-family=\"'Courier New','Liberation Mono','Nimbus Mono PS',monospace\" font-size=\"15\" "
    "fill=\"#000000\" xml:space=\"preserve\">\n";

double Number(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) {
    Refuse("number " + std::string(text));
  }
  return std::stod(std::string(text));
}

// A whole number of cells from `from` pixels.
std::size_t Cells(double pixels, double from) {
  // With 15-pixel type a cell is 15 * 1229 / 2048, about 9.0015 pixels: x = 35.004 from 8 gives
  // 3.000, cell 3. The hundredth of a cell allows for decimals rounded in the file, and the lower
  // bound keeps a negative value from the cast to an unsigned type.
  const double cells = (pixels - from) / kCell;
  if (cells < -0.01 || std::abs(cells - std::round(cells)) > 0.01) Refuse("off the cells: " + std::to_string(pixels));
  return static_cast<std::size_t>(std::lround(cells));
}

// Markup character data back to the bytes written.
std::string Decoded(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '&') {
      ++i;
      bytes += EntityByte(Until(text, i, ";"));
    } else if (c < 0x20 || c >= 0x7F || c == '<' || c == '>' || c == '"') {
      Refuse("raw byte " + std::to_string(c) + " in a text");
    } else {
      bytes += static_cast<char>(c);
      ++i;
    }
  }
  return bytes;
}

// The attributes of an element up to the end of its start tag, in their order.
std::vector<std::pair<std::string, std::string>> Attributes(std::string_view svg, std::size_t& pos,
                                                            std::string_view end) {
  std::vector<std::pair<std::string, std::string>> attributes;
  // At the end of the text this comparison still fails and Expect refuses, so a tag left open
  // cannot loop forever.
  while (svg.substr(pos, end.size()) != end) {
    Expect(svg, pos, " ");
    const std::string name(Until(svg, pos, "=\""));
    const std::string value(Until(svg, pos, "\""));
    if (value.find_first_of("<>&") != std::string::npos) Refuse("markup in an attribute");
    attributes.emplace_back(name, value);
  }
  pos += end.size();
  return attributes;
}

// Height tells the kinds apart: a full row is a background, 1 is a line. X and Width are
// fractional because a cell's width need not be a whole number of pixels.
struct TRect {
  double X, Width;
  long Y, Height;
  TRgb Fill;
};

struct TText {
  double X;
  long Y;
  std::optional<TRgb> Fill;
  std::uint8_t Style = 0;
  std::string Bytes;
};

long WholePixels(const std::string& text) {
  const double value = Number(text);
  if (value != std::floor(value)) Refuse("not a whole pixel: " + text);
  return static_cast<long>(value);
}

TRect ReadRect(std::string_view svg, std::size_t& pos) {
  const auto a = Attributes(svg, pos, "/>\n");
  if (a.size() != 5 || a[0].first != "x" || a[1].first != "y" || a[2].first != "width" || a[3].first != "height" ||
      a[4].first != "fill") {
    Refuse("rect attributes");
  }
  // The fields stand in the order X, Width, Y, Height but the attributes in the order x, y, width,
  // height, hence the crossed indexes.
  return {Number(a[0].second), Number(a[2].second), WholePixels(a[1].second), WholePixels(a[3].second),
          HexColour(a[4].second)};
}

TText ReadText(std::string_view svg, std::size_t& pos) {
  const auto a = Attributes(svg, pos, ">");
  if (a.size() < 2 || a[0].first != "x" || a[1].first != "y") Refuse("text position");
  TText t{Number(a[0].second), WholePixels(a[1].second), std::nullopt, 0, {}};
  // This index moves past each optional attribute found, so fill, weight and slant are accepted
  // just in this order, and one left over is refused.
  std::size_t next = 2;
  if (next < a.size() && a[next].first == "fill") t.Fill = HexColour(a[next++].second);
  if (next < a.size() && a[next] == std::pair<std::string, std::string>("font-weight", "bold")) {
    t.Style |= kREBold;
    ++next;
  }
  if (next < a.size() && a[next] == std::pair<std::string, std::string>("font-style", "italic")) {
    t.Style |= kREItalic;
    ++next;
  }
  if (next != a.size()) Refuse("text attribute " + a[next].first);
  t.Bytes = Decoded(Until(svg, pos, "</text>\n"));
  if (t.Bytes.empty()) Refuse("empty text");
  return t;
}

// The row that `y` lies `offset` pixels into.
std::size_t RowOf(long y, long offset, std::size_t rows) {
  // A baseline at y = 38 gives 38 - 8 - 13 = 17, which is row 1; 39 would leave a remainder and be
  // refused.
  const long inRow = y - kMargin - offset;
  if (inRow < 0 || inRow % kRow != 0 || static_cast<std::size_t>(inRow / kRow) >= rows) {
    Refuse("off the rows: " + std::to_string(y));
  }
  return static_cast<std::size_t>(inRow / kRow);
}

}  // namespace

// A blank shows no weight or slant, and its colour shows just through a line drawn on it. With a
// line, the default colour and none at all look alike, so both become none. Characters other than
// blanks stay as they are.
TSvgCell VisibleCell(TSvgCell cell) {
  if (cell.Char != ' ') return cell;
  cell.Format.Style &= static_cast<std::uint8_t>(~(kREBold | kREItalic));
  const bool lined = (cell.Format.Style & (kREUnderline | kREStrikeOut)) != 0;
  if (!lined || cell.Format.Color == TRgb{}) cell.Format.Color.reset();
  return cell;
}

TSvgContent ReadSvgStrict(std::string_view svg) {
  std::size_t pos = 0;
  Expect(svg, pos, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
  const std::string width(Until(svg, pos, "\" height=\""));
  const std::string height(Until(svg, pos, "\" viewBox=\"0 0 "));
  // Width and height are kept as strings so that the viewBox and the white rectangle must repeat
  // them exactly.
  Expect(svg, pos, width + " " + height + "\">\n<title>");
  TSvgContent out;
  out.Title = Decoded(Until(svg, pos, "</title>\n"));
  Expect(svg, pos, "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#ffffff\"/>\n");
  Expect(svg, pos, kGroup);
  out.Columns = Cells(Number(width), 2.0 * kMargin);
  const long h = WholePixels(height) - 2 * kMargin;
  if (h < 0 || h % kRow != 0) Refuse("height " + height);
  const auto rows = static_cast<std::size_t>(h / kRow);

  std::vector<TRect> rects;
  std::vector<TText> texts;
  while (svg.substr(pos, 4) != "</g>") {
    if (svg.substr(pos, 5) == "<rect") {
      pos += 5;
      rects.push_back(ReadRect(svg, pos));
    } else if (svg.substr(pos, 5) == "<text") {
      pos += 5;
      texts.push_back(ReadText(svg, pos));
    } else {
      Refuse("element at " + std::to_string(pos));
    }
  }
  Expect(svg, pos, "</g>\n</svg>\n");
  if (pos != svg.size()) Refuse("something after </svg>");

  out.Rows.assign(rows, std::vector<TSvgCell>(out.Columns));
  // Marks the cells that a text covers; Char cannot tell, since a text may itself hold blanks.
  std::vector<std::vector<bool>> drawn(rows, std::vector<bool>(out.Columns, false));
  const auto span = [&](double x, double w) {
    const std::size_t from = Cells(x, kMargin), to = from + Cells(w, 0);
    if (to > out.Columns || to == from) Refuse("rectangle past the picture or empty");
    return std::pair(from, to);
  };
  for (const TRect& r : rects) {
    if (r.Height != kRow) continue;
    const auto [from, to] = span(r.X, r.Width);
    for (std::size_t c = from; c < to; ++c) {
      auto& cell = out.Rows[RowOf(r.Y, 0, rows)][c];
      if (cell.Format.BackColor) Refuse("two backgrounds on a cell");
      cell.Format.BackColor = r.Fill;
    }
  }
  for (const TText& t : texts) {
    const std::size_t row = RowOf(t.Y, kBaseline, rows), from = Cells(t.X, kMargin);
    if (from + t.Bytes.size() > out.Columns) Refuse("text past the picture");
    for (std::size_t k = 0; k < t.Bytes.size(); ++k) {
      if (drawn[row][from + k]) Refuse("a text over another");
      drawn[row][from + k] = true;
      auto& cell = out.Rows[row][from + k];
      cell.Char = t.Bytes[k];
      // Colour and style are overwritten while BackColor stays, so the lines have to be added
      // after this pass or they would be lost.
      cell.Format.Color = t.Fill;
      cell.Format.Style = t.Style;
    }
  }
  for (const TRect& r : rects) {
    if (r.Height == kRow) continue;
    if (r.Height != 1) Refuse("rectangle height " + std::to_string(r.Height));
    // y = 22 gives 14, an underline in row 0; y = 34 gives 26 % 17 = 9, a strike-out in row 1.
    // Other offsets count as strike-out here and are then refused by RowOf.
    const bool under = (r.Y - kMargin) % kRow == kUnderline;
    const std::size_t row = RowOf(r.Y, under ? kUnderline : kStrikeOut, rows);
    const auto [from, to] = span(r.X, r.Width);
    for (std::size_t c = from; c < to; ++c) {
      auto& cell = out.Rows[row][c];
      // A line is drawn in its text's colour; over a blank it gives the colour itself.
      if (drawn[row][c] && r.Fill != cell.Format.Color.value_or(TRgb{})) Refuse("a line not in its text's colour");
      if (!drawn[row][c]) cell.Format.Color = r.Fill;
      cell.Format.Style |= under ? kREUnderline : kREStrikeOut;
    }
  }
  for (auto& row : out.Rows) {
    for (auto& cell : row) cell = VisibleCell(cell);
  }
  return out;
}

std::vector<std::vector<TSvgCell>> CellsOf(const TRtfContent& rtf, std::size_t tabCells, std::size_t columns) {
  std::vector<std::vector<TSvgCell>> rows;
  for (std::size_t line = 0; line < rtf.Lines.size(); ++line) {
    const std::string& text = rtf.Lines[line];
    rows.emplace_back(columns);
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A tab that runs from cell 3 up to cell 8 fills cells 3 to 7 with blanks in its own format.
      // Cells past the given columns are dropped, and the format of the line's break is not read.
      const std::size_t from = CellOf(text, i, tabCells), to = CellOf(text, i + 1, tabCells);
      for (std::size_t c = from; c < to && c < columns; ++c) {
        rows.back()[c] = VisibleCell({c == from && text[i] != '\t' ? text[i] : ' ', rtf.Formats[line][i]});
      }
    }
  }
  return rows;
}
