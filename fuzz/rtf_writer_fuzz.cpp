// A document built and marked by the bytes, checked against a model that keeps one format per
// character, then written as RTF and read back strictly: the same lines and formats must return.
// The same document as SVG, read back strictly (well-formed, every byte escaped), must show every
// cell as that RTF does; so must the document and a legend after it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "RtfReader.h"
#include "SvgReader.h"
#include "ktRE/RtfWriter.h"
#include "ktRE/SvgWriter.h"
#include "ktRE/ktRE.h"

namespace {

// Reading past the end gives zeros, so an operation cut short by the end of the input still
// completes.
class TBytes {
 public:
  TBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t w = 0;
    // The first byte ends up highest: 00 FF 00 10 gives 0x00FF0010.
    for (int i = 0; i < 4; ++i) w = w << 8 | Byte();
    return w;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, pos_ = 0;
};

// The document the slow way: every character's format, breaks included, found by walking.
struct TModel {
  std::vector<std::string> Lines;
  // Each line has one format more than it has characters; the extra one belongs to its break.
  std::vector<std::vector<TCharFormat>> Formats;

  // Breaks count between lines but not after the last: "ab" and "c" make 2 + 1 + 1 = 4.
  std::size_t Chars() const {
    std::size_t n = 0;
    for (const auto& l : Lines) n += l.size() + 1;
    return n == 0 ? 0 : n - 1;
  }
  void Apply(std::size_t start, std::size_t length, const std::function<void(TCharFormat&)>& change) {
    std::size_t index = 0;
    for (std::size_t line = 0; line < Lines.size(); ++line) {
      // The inclusive bound gives each break an index of its own. For "ab" and "c": a 0, b 1,
      // break 2, c 3. The last line's break would be 4, equal to Chars(), and is left unchanged.
      for (std::size_t c = 0; c <= Lines[line].size(); ++c, ++index) {
        if (index >= start && index < start + length && index < Chars()) change(Formats[line][c]);
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBytes in(data, size);
  TRichDocument doc;
  TModel model;
  while (!in.Empty()) {
    const std::uint8_t op = in.Byte();
    const std::size_t line = in.Byte() % 8, column = in.Byte() % 48, length = in.Byte() % 48;
    const std::uint32_t value = (op & 0x80) ? in.Word() : in.Byte();
    const std::uint8_t style = static_cast<std::uint8_t>(value & 15);
    // The four formats: text colour, background, style set replaced, styles added; each through a
    // range routine, through the selection, and on the model.
    using TChange = std::function<void(TCharFormat&)>;
    const std::array<TChange, 4> changes = {
        [value](TCharFormat& f) { f.Color = value; }, [value](TCharFormat& f) { f.BackColor = value; },
        [style](TCharFormat& f) { f.Style = style; },
        [style](TCharFormat& f) { f.Style = static_cast<std::uint8_t>(f.Style | style); }};
    const std::array<std::function<void()>, 4> ranges = {[&] { REColorRange(doc, line, column, length, value); },
                                                         [&] { REBackColorRange(doc, line, column, length, value); },
                                                         [&] { REStyleRange(doc, line, column, length, style); },
                                                         [&] { REAddStyleRange(doc, line, column, length, style); }};
    const std::array<std::function<void()>, 4> onSelection = {
        [&] { RESetSelColor(doc, value); }, [&] { RESetSelBackColor(doc, value); }, [&] { RESetSelStyle(doc, style); },
        [&] { REAddSelStyle(doc, style); }};
    // A stretch given by line and column stays inside its line.
    const auto lineStretch = [&](const TChange& change) {
      if (line >= model.Lines.size()) return;
      const std::size_t n = model.Lines[line].size(), from = std::min(column, n);
      for (std::size_t c = from; c < from + std::min(length, n - from); ++c) change(model.Formats[line][c]);
    };
    const std::size_t selStart = doc.SelStart(), selLength = doc.SelLength();
    switch (op & 7) {
      case 0: {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(in.Byte());
        doc.AppendLine(text);
        model.Lines.push_back(text);
        model.Formats.emplace_back(text.size() + 1);
        break;
      }
      case 1:
      case 2:
      case 3:
      case 4:
        ranges[(op & 7) - 1u]();
        lineStretch(changes[(op & 7) - 1u]);
        break;
      case 5: {
        doc.Select(line * 17 + column, length);
        Check(doc.SelStart() + doc.SelLength() <= doc.CharCount());
        onSelection[value % 4]();
        model.Apply(doc.SelStart(), doc.SelLength(), changes[value % 4]);
        break;
      }
      case 6:
        if (value == 0) {
          doc.Clear();
          model = TModel{};
        }
        break;
      default:
        RESelectRange(doc, line, column, length);
        Check(doc.SelStart() == std::min(RELineIndex(doc, line) + column, doc.CharCount()));
        Check(doc.SelStart() + doc.SelLength() <= doc.CharCount());
    }
    if ((op & 7) >= 1 && (op & 7) <= 4) Check(doc.SelStart() == selStart && doc.SelLength() == selLength);
  }

  Check(doc.CharCount() == model.Chars());
  TRtfContent expected;
  expected.Lines = model.Lines;
  for (const auto& formats : model.Formats) {
    expected.Formats.emplace_back();
    for (const auto& f : formats) expected.Formats.back().push_back(ShownFormat(f));
  }
  for (std::size_t line = 0; line < doc.LineCount(); ++line) {
    Check(RELineFromChar(doc, RELineIndex(doc, line)) == line);
    const auto runs = doc.LineRuns(line);
    Check(!runs.empty() && runs[0].Start == 0);
    for (std::size_t r = 1; r < runs.size(); ++r) {
      Check(runs[r].Start > runs[r - 1].Start && runs[r].Start <= doc.LineText(line).size());
      Check(runs[r].Format != runs[r - 1].Format);
    }
  }
  // One character's run as the screen reader asks for it, and the text without formats.
  std::string plain;
  for (std::size_t line = 0; line < doc.LineCount(); ++line) {
    plain += std::string(doc.LineText(line)) + '\n';
    for (std::size_t c = 0; c <= doc.LineText(line).size(); c += 7) {
      std::size_t end = 0;
      const TFormatRun run = doc.RunAt(line, c, end);
      Check(run.Start <= c && c < end && end <= doc.LineText(line).size() + 1);
      Check(run.Format == model.Formats[line][c]);
    }
  }
  Check(doc.PlainText() == plain);
  const TRtfContent held = ShownContent(doc);
  Check(held.Lines == expected.Lines && held.Formats == expected.Formats);

  std::string rtf;
  WriteRtf(doc, [&](std::string_view piece) { rtf += piece; });
  const TRtfContent read = ReadRtfStrict(rtf);
  Check(read.Lines == expected.Lines && read.Formats == expected.Formats);
  Check(read.FontName == "Courier New");

  // The picture, once of the document alone and once with the document as its own legend.
  for (const TFigure figure : {TFigure(doc), TFigure(doc, &doc)}) {
    std::string svg, both;
    WriteSvg(figure, "<&\"\x01\x80>", [&](std::string_view piece) { svg += piece; });
    WriteRtf(figure, [&](std::string_view piece) { both += piece; });
    const TSvgContent drawn = ReadSvgStrict(svg);
    Check(drawn.Title == "<&\"\x01\x80>");
    Check(drawn.Rows == CellsOf(ReadRtfStrict(both), TabStopCells(doc), drawn.Columns));
  }
  return 0;
}
