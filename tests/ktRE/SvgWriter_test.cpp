// The SVG writer: exact bytes of a small picture, every cell read back with the character and
// format that the RTF of the same document gives it, the legend after the view, and a reader
// strict enough that these checks can fail.
#include "ktRE/SvgWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "Collected.h"
#include "RtfReader.h"
#include "SvgReader.h"
#include "ktRE/ktRE.h"

namespace {

std::string Svg(const TFigure& figure) {
  return Collected([&](const TChunkSink& sink) { WriteSvg(figure, "A <title>", sink); });
}

// The picture and the RTF of the figure read back: the same cells, each with its character and
// its colours and styles as far as a cell can show them.
void ExpectSvgAsRtf(const TFigure& figure) {
  const TSvgContent svg = ReadSvgStrict(Svg(figure));
  const TRtfContent rtf = ReadRtfStrict(WrittenRtf(figure));
  EXPECT_EQ(svg.Title, "A <title>");
  std::size_t widest = 0;
  for (const auto& line : rtf.Lines) widest = std::max(widest, CellOf(line, line.size(), TabStopCells(figure.View)));
  EXPECT_EQ(svg.Columns, widest);
  ASSERT_EQ(svg.Rows.size(), rtf.Lines.size());
  const auto cells = CellsOf(rtf, TabStopCells(figure.View), svg.Columns);
  for (std::size_t row = 0; row < cells.size(); ++row) EXPECT_EQ(svg.Rows[row], cells[row]) << row;
}

TEST(SvgWriter, SmallPictureExactly) {
  const TRichDocument doc = SmallMarked();
  // Cells of 9.0015 pixels: the tab runs to cell 4; rows of 17 pixels from the margin of 8. A
  // background or a line over stretches of other formats is one rectangle, and so are letters
  // of one ink under other backgrounds and lines.
  EXPECT_EQ(Svg(doc),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"88.01\" height=\"50\" viewBox=\"0 0 88.01 50\">\n"
            "<title>A &lt;title&gt;</title>\n<rect width=\"88.01\" height=\"50\" fill=\"#ffffff\"/>\n"
            "<g font-family=\"'Courier New','Liberation Mono','Nimbus Mono PS',monospace\" font-size=\"15\" "
            "fill=\"#000000\" xml:space=\"preserve\">\n"
            "<rect x=\"53.01\" y=\"8\" width=\"27\" height=\"17\" fill=\"#ffff00\"/>\n"
            "<text x=\"8\" y=\"21\">s&gt; </text>\n"
            "<text x=\"44.01\" y=\"21\" fill=\"#0000ff\" font-weight=\"bold\" font-style=\"italic\">A</text>\n"
            "<text x=\"53.01\" y=\"21\" fill=\"#0000ff\">C</text>\n"
            "<text x=\"62.01\" y=\"21\">GT</text>\n"
            "<rect x=\"44.01\" y=\"22\" width=\"18\" height=\"1\" fill=\"#0000ff\"/>\n"
            "<rect x=\"44.01\" y=\"17\" width=\"18\" height=\"1\" fill=\"#0000ff\"/>\n"
            "<text x=\"8\" y=\"38\">&lt;&amp;&gt;&quot;&#8364;&#9217;</text>\n"
            "</g>\n</svg>\n");
  ExpectSvgAsRtf(doc);
}

TEST(SvgWriter, EveryCellAsTheRtfShowsIt) {
  ExpectSvgAsRtf(TRichDocument());
  ExpectSvgAsRtf(MarkedEveryWay());
}

// A legend's lines follow the view's, in their own formats; the tab stops stay the view's.
TEST(SvgWriter, TheLegendFollowsTheView) {
  const TRichDocument view = MarkedEveryWay();
  TRichDocument legend;
  legend.AppendLine("");
  legend.AppendLine("a long line of the legend, longer than any of the view");
  REColorRange(legend, 1, 2, 4, 0x0000FF);
  REBackColorRange(legend, 1, 7, 4, 0x00FFFF);
  REStyleRange(legend, 1, 0, 1, kREStrikeOut);
  ExpectSvgAsRtf(TFigure(view, &legend));
  const TSvgContent svg = ReadSvgStrict(Svg(TFigure(view, &legend)));
  ASSERT_EQ(svg.Rows.size(), view.LineCount() + 2);
  EXPECT_EQ(svg.Columns, legend.LineText(1).size());
  EXPECT_EQ(svg.Rows.back()[2].Char, 'l');
  EXPECT_EQ(svg.Rows.back()[2].Format.Color, (TRgb{0xFF, 0, 0}));
}

TEST(SvgReader, RefusesWhatTheWriterNeverWrites) {
  TRichDocument doc;
  doc.AppendLine("s> \tAC");
  REColorRange(doc, 0, 4, 1, 0xFF);
  REStyleRange(doc, 0, 4, 1, kREUnderline);
  const std::string picture = Svg(doc);
  EXPECT_NO_THROW(ReadSvgStrict(picture));
  const auto with = [&picture](const std::string& from, const std::string& to) {
    std::string changed = picture;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  for (const std::string& wrong :
       {with("s&gt; ", "s> "), with("s&gt; ", "s&nbsp;"), with("x=\"44.01\" y=\"21\"", "x=\"45\" y=\"21\""),
        with("y=\"22\" width=\"9\" height=\"1\" fill=\"#ff0000\"",
             "y=\"22\" width=\"9\" height=\"1\" fill=\"#00ff00\""),
        with("<text x=\"8\"", "<text x=\"35.01\""), with("</svg>\n", "</svg>\nmore")}) {
    EXPECT_THROW(ReadSvgStrict(wrong), std::runtime_error) << wrong;
  }
}

}  // namespace
