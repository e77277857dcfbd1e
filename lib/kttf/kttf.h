#pragma once
// Ttf: a whole text file held in memory as lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "ktio/ktio.h"

// Calls `line` for every line of `text` by the reading rules of all text files: a line ends
// at LF, every CR is dropped, a byte 26 ends the text, a last line without a break counts, a
// break at the very end adds no empty line.
template <typename F>
void ForEachTextLine(std::string_view text, F&& line) {
  if (const auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::string stripped;
  while (!text.empty()) {
    const auto lf = text.find('\n');
    std::string_view piece = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
    if (piece.find('\r') != std::string_view::npos) {
      stripped.clear();
      for (char c : piece) {
        if (c != '\r') stripped.push_back(c);
      }
      piece = stripped;
    }
    line(piece);
  }
}

class Ttf {
 public:
  AString Lines;
  std::uint32_t Count = 0;

  void UpdateCount();
  std::int32_t LastIndex() const;
  void AddLines(std::int32_t n);
  void LoadFromFile(const std::string& fileName);
  std::int32_t SaveToFile(const std::string& fileName, bool append) const;
  static bool CanOpen(const std::string& fileName);
  std::uint32_t DeleteEmptyLines();
  void NormalizeLines(std::string_view separators);
  std::uint32_t FindText(std::string_view text, std::uint32_t& line, std::uint32_t& pos) const;
  void FindBlock(std::string_view startText, std::string_view endText, std::uint32_t fromLine, std::uint32_t toLine,
                 bool wholeLine, bool caseSensitive, std::uint32_t& startLine, std::uint32_t& endLine) const;
  std::string JoinAll(std::string_view separator);
  std::string JoinLines(std::uint32_t first, std::uint32_t last, std::string_view separator);
  std::string JoinLinesPlain(std::uint32_t first, std::uint32_t last);
};
