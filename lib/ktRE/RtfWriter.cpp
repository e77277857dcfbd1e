#include "ktRE/RtfWriter.h"

#include "ktRE/PieceBuffer.h"
#include "ktRE/ktRE.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// Pixels at 96 dpi in half points, rounded down.
constexpr std::size_t kFontHalfPoints = kREFontPixels * 144 / 96;

// The page, in twips (1/1440 inch): landscape letter paper at the least, wider where the longest
// line needs it, up to the widest page word processors take (22 inches); half-inch margins.
constexpr std::size_t kMarginTwips = 720;
constexpr std::size_t kLetterLongTwips = 15840, kLetterShortTwips = 12240;
constexpr std::size_t kWidestPageTwips = 22 * 1440;

// The twips that `cells` characters of the font take: Courier New advances 1229/2048 of its size
// (a half point is 10 twips), rounded up so that the room given is never short.
std::size_t CellTwips(std::size_t cells) { return (cells * kFontHalfPoints * 10 * 1229 + 2047) / 2048; }

std::uint32_t Packed(TRgb rgb) { return std::uint32_t{rgb.R} | std::uint32_t{rgb.G} << 8 | std::uint32_t{rgb.B} << 16; }

// The colour table: each shown colour once, numbered from 1 in order of first use.
class TColorTable {
 public:
  explicit TColorTable(const TFigure& figure) {
    figure.ForEachLine([this](const TRichDocument& doc, std::size_t line) {
      doc.ForEachRun(line, [this](std::size_t, std::size_t, const TCharFormat& format) {
        if (format.Color) Add(*format.Color);
        if (format.BackColor) Add(*format.BackColor);
      });
    });
  }
  std::size_t IndexOf(TREColor color) const { return index_.at(Packed(ShownRgb(color))); }
  const std::vector<TRgb>& Entries() const { return entries_; }

 private:
  void Add(TREColor color) {
    const TRgb rgb = ShownRgb(color);
    if (index_.emplace(Packed(rgb), entries_.size() + 1).second) entries_.push_back(rgb);
  }
  std::unordered_map<std::uint32_t, std::size_t> index_;
  std::vector<TRgb> entries_;
};

// Backslashes, braces, tabs, bytes below 0x20 and from 0x80 on.
bool NeedsEscape(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '\\' || c == '{' || c == '}' || byte < 0x20 || byte >= 0x80;
}

class TRtfOut : public TPieceBuffer {
 public:
  using TPieceBuffer::TPieceBuffer;
  void Text(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    while (!text.empty()) {
      // Plain characters go out in one piece up to the next one that needs escaping.
      const auto plain = std::find_if(text.begin(), text.end(), [](char c) { return NeedsEscape(c); });
      Put(text.substr(0, static_cast<std::size_t>(plain - text.begin())));
      text.remove_prefix(static_cast<std::size_t>(plain - text.begin()));
      if (text.empty()) break;
      const char c = text.front();
      const auto byte = static_cast<unsigned char>(c);
      if (c == '\\' || c == '{' || c == '}') {
        Put('\\');
        Put(c);
      } else if (c == '\t') {
        Put("\\tab ");
      } else {
        Put("\\'");
        Put(kHex[byte >> 4]);
        Put(kHex[byte & 15]);
      }
      text.remove_prefix(1);
    }
  }
};

void OpenGroup(TRtfOut& out, const TCharFormat& format, const TColorTable& colors) {
  out.Put("{");
  if (format.Color) out.Put("\\cf", colors.IndexOf(*format.Color));
  if (format.BackColor) {
    const std::size_t i = colors.IndexOf(*format.BackColor);
    out.Put("\\chshdng0\\chcbpat", i);
    out.Put("\\cb", i);
    out.Put("\\highlight", i);
  }
  if (format.Style & kREBold) out.Put("\\b");
  if (format.Style & kREItalic) out.Put("\\i");
  if (format.Style & kREUnderline) out.Put("\\ul");
  if (format.Style & kREStrikeOut) out.Put("\\strike");
  out.Put(" ");
}

}  // namespace

void WriteRtf(const TFigure& figure, const TChunkSink& sink) {
  const TColorTable colors(figure);
  TRtfOut out(sink);
  out.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 ");
  out.Put(kREFontName);
  out.Put(";}}\n{\\colortbl;");
  for (const TRgb& c : colors.Entries()) {
    out.Put("\\red", c.R);
    out.Put("\\green", c.G);
    out.Put("\\blue", c.B);
    out.Put(";");
  }
  out.Put("}\n");
  // Every paragraph's one tab stop lies where the window puts it, so that every line's text after
  // its name starts at one place; the page takes the widest line, which does not wrap.
  const std::size_t tabCells = TabStopCells(figure.View);
  std::size_t widest = 0;
  figure.ForEachLine([&](const TRichDocument& doc, std::size_t line) {
    widest = std::max(widest, CellOf(doc.LineText(line), doc.LineText(line).size(), tabCells));
  });
  const std::size_t paper = std::clamp(CellTwips(widest + 1) + 2 * kMarginTwips, kLetterLongTwips, kWidestPageTwips);
  out.Put("\\paperw", paper);
  out.Put("\\paperh", kLetterShortTwips);
  out.Put("\\margl", kMarginTwips);
  out.Put("\\margr", kMarginTwips);
  out.Put("\\margt", kMarginTwips);
  out.Put("\\margb", kMarginTwips);
  out.Put("\\landscape\n\\pard\\plain");
  out.Put("\\tx", CellTwips(tabCells));
  out.Put("\\f0");
  out.Put("\\fs", kFontHalfPoints);
  out.Put("\n");

  const TCharFormat plain;
  TCharFormat open = plain;  // the format of the group being written; the default outside one
  figure.ForEachLine([&](const TRichDocument& doc, std::size_t line) {
    const std::string_view text = doc.LineText(line);
    doc.ForEachRun(line, [&](std::size_t start, std::size_t end, const TCharFormat& format) {
      if (format != open) {
        if (open != plain) out.Put("}");
        if (format != plain) OpenGroup(out, format, colors);
        open = format;
      }
      out.Text(text.substr(start, std::min(end, text.size()) - start));
      if (end > text.size()) out.Put("\\par\n");
    });
  });
  if (open != plain) out.Put("}");
  out.Put("}");
  out.Flush();
}
