#pragma once
// Ttf: a whole text file held in memory as lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "ktio/ktfile.h"
#include "ktio/ktinput.h"
#include "ktio/ktio.h"

// Splits text into lines by the reading rules of all text files: a line ends at LF, every CR
// is dropped, a byte 26 ends the text, a last line without a break counts, a break at the very
// end adds no empty line. The text may come in pieces; a line may span pieces.
class TLineSplitter {
 public:
  // Calls `line` for every line the piece completes. False once the text has ended.
  template <typename F>
  bool Feed(std::string_view piece, F&& line) {
    if (ended_) return false;
    if (const auto eof = piece.find('\x1a'); eof != std::string_view::npos) {
      piece = piece.substr(0, eof);
      ended_ = true;
    }
    for (;;) {
      const auto lf = piece.find('\n');
      if (lf == std::string_view::npos) {
        carry_.append(piece);
        break;
      }
      std::string_view whole = piece.substr(0, lf);
      if (!carry_.empty()) {
        carry_.append(whole);
        whole = carry_;
      }
      line(WithoutCr(whole));
      carry_.clear();
      piece.remove_prefix(lf + 1);
    }
    return !ended_;
  }

  // The last line, when the text did not end with a break.
  template <typename F>
  void Finish(F&& line) {
    if (!carry_.empty()) line(WithoutCr(carry_));
    carry_.clear();
  }

 private:
  std::string_view WithoutCr(std::string_view s) {
    if (s.find('\r') == std::string_view::npos) return s;
    stripped_.clear();
    for (char c : s) {
      if (c != '\r') stripped_.push_back(c);
    }
    return stripped_;
  }

  std::string carry_;
  std::string stripped_;
  bool ended_ = false;
};

template <typename F>
void ForEachTextLine(std::string_view text, F&& line) {
  TLineSplitter splitter;
  splitter.Feed(text, line);
  splitter.Finish(line);
}

// The lines of an input, read piece by piece; EInOutError when it cannot be read.
template <typename F>
void ForEachInputLine(TTextInput& input, F&& line) {
  TLineSplitter splitter;
  input.ReadChunks([&](std::string_view piece) { return splitter.Feed(piece, line); });
  splitter.Finish(line);
}

// The lines of a file by name ("-": standard input), plain or gzip-compressed.
template <typename F>
void ForEachFileLine(const std::string& fileName, F&& line) {
  TTextInput input(fileName);
  ForEachInputLine(input, line);
}

class Ttf {
 public:
  AString Lines;
  std::uint32_t Count = 0;

  void UpdateCount();
  std::int32_t LastIndex() const;
  void AddLines(std::int32_t n);
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName, bool append) const;  // EInOutError when it cannot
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
