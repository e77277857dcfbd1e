#include "ktRE/RtfWriter.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

constexpr std::size_t kPieceBytes = 1 << 16;
// Pixels at 96 dpi in half points, rounded down.
constexpr std::size_t kFontHalfPoints = kREFontPixels * 144 / 96;

std::uint32_t Packed(TRgb rgb) { return std::uint32_t{rgb.R} | std::uint32_t{rgb.G} << 8 | std::uint32_t{rgb.B} << 16; }

// The colour table: each shown colour once, numbered from 1 in order of first use.
class TColorTable {
 public:
  explicit TColorTable(const TRichDocument& view) {
    for (std::size_t line = 0; line < view.LineCount(); ++line) {
      view.ForEachRun(line, [this](std::size_t, std::size_t, const TCharFormat& format) {
        if (format.Color) Add(*format.Color);
        if (format.BackColor) Add(*format.BackColor);
      });
    }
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

class TRtfOut {
 public:
  explicit TRtfOut(const TChunkSink& sink) : sink_(sink) { buffer_.reserve(kPieceBytes + 64); }
  void Put(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kPieceBytes) Flush();
  }
  void Word(std::string_view word, std::size_t number) {
    buffer_ += word;
    buffer_ += std::to_string(number);
  }
  void Text(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    while (!text.empty()) {
      // Plain characters go out in one piece up to the next one that needs escaping.
      const auto plain = std::find_if(text.begin(), text.end(), [](char c) { return NeedsEscape(c); });
      buffer_.append(text.begin(), plain);
      text.remove_prefix(static_cast<std::size_t>(plain - text.begin()));
      if (text.empty()) break;
      const char c = text.front();
      const auto byte = static_cast<unsigned char>(c);
      if (c == '\\' || c == '{' || c == '}') {
        buffer_ += '\\';
        buffer_ += c;
      } else if (c == '\t') {
        buffer_ += "\\tab ";
      } else {
        buffer_ += "\\'";
        buffer_ += kHex[byte >> 4];
        buffer_ += kHex[byte & 15];
      }
      text.remove_prefix(1);
    }
    if (buffer_.size() >= kPieceBytes) Flush();
  }
  void Flush() {
    if (!buffer_.empty()) sink_(buffer_);
    buffer_.clear();
  }

 private:
  const TChunkSink& sink_;
  std::string buffer_;
};

void OpenGroup(TRtfOut& out, const TCharFormat& format, const TColorTable& colors) {
  out.Put("{");
  if (format.Color) out.Word("\\cf", colors.IndexOf(*format.Color));
  if (format.BackColor) {
    const std::size_t i = colors.IndexOf(*format.BackColor);
    out.Word("\\chshdng0\\chcbpat", i);
    out.Word("\\cb", i);
    out.Word("\\highlight", i);
  }
  if (format.Style & kREBold) out.Put("\\b");
  if (format.Style & kREItalic) out.Put("\\i");
  if (format.Style & kREUnderline) out.Put("\\ul");
  if (format.Style & kREStrikeOut) out.Put("\\strike");
  out.Put(" ");
}

}  // namespace

void WriteRtf(const TRichDocument& view, const TChunkSink& sink) {
  const TColorTable colors(view);
  TRtfOut out(sink);
  out.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 ");
  out.Put(kREFontName);
  out.Put(";}}\n{\\colortbl;");
  for (const TRgb& c : colors.Entries()) {
    out.Word("\\red", c.R);
    out.Word("\\green", c.G);
    out.Word("\\blue", c.B);
    out.Put(";");
  }
  out.Put("}\n\\pard\\plain\\f0");
  out.Word("\\fs", kFontHalfPoints);
  out.Put("\n");

  const TCharFormat plain;
  TCharFormat open = plain;  // the format of the group being written; the default outside one
  for (std::size_t line = 0; line < view.LineCount(); ++line) {
    const std::string_view text = view.LineText(line);
    view.ForEachRun(line, [&](std::size_t start, std::size_t end, const TCharFormat& format) {
      if (format != open) {
        if (open != plain) out.Put("}");
        if (format != plain) OpenGroup(out, format, colors);
        open = format;
      }
      out.Text(text.substr(start, std::min(end, text.size()) - start));
      if (end > text.size()) out.Put("\\par\n");
    });
  }
  if (open != plain) out.Put("}");
  out.Put("}");
  out.Flush();
}
