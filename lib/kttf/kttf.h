#pragma once
// Ttf: a whole text file held in memory as lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ktio/IoError.h"
#include "ktio/StartList.h"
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
    // Where the next CR of the piece is, looked for again only once passed: a file without CRs
    // is searched for them once a piece, not once a line.
    std::size_t cr = piece.find('\r');
    for (;;) {
      const auto lf = piece.find('\n');
      if (lf == std::string_view::npos) {
        carry_.append(piece);
        break;
      }
      std::string_view whole = piece.substr(0, lf);
      if (!carry_.empty()) {
        carry_.append(whole);
        line(WithoutCr(carry_));
        carry_.clear();
      } else {
        line(cr < lf ? WithoutCr(whole) : whole);
      }
      piece.remove_prefix(lf + 1);
      if (cr != std::string_view::npos) cr = cr <= lf ? piece.find('\r') : cr - (lf + 1);
    }
    return !ended_;
  }

  // The start of a line that the pieces so far leave open, as it came (CRs kept), for another
  // reader to go on with; the splitter forgets it.
  std::string TakeOpenLine() { return std::exchange(carry_, {}); }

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

// Whether a line matches a text by the rules of Ttf::FindBlock: equal to it (wholeLine) or
// holding it, letters compared without regard to case unless caseSensitive.
bool LineMatches(std::string_view line, std::string_view text, bool wholeLine, bool caseSensitive);

// A text file's lines, read once and kept in one buffer with the start of each line (4 bytes a
// line, whatever its length), for readers that search and cut them but never change them. Each
// line may be normalised as it is read (NormalizeSeparators).
class TTextLines {
 public:
  // The lines of a file read by the rules of all text files, each normalised with `separators`
  // unless they are empty. A file that cannot be opened gives no lines; EInOutError when one
  // that opened cannot be read.
  static TTextLines FromFile(const std::string& fileName, std::string_view separators = {});
  static TTextLines FromText(std::string_view text, std::string_view separators = {});

  std::uint32_t size() const { return static_cast<std::uint32_t>(starts_.size()); }
  std::string_view operator[](std::uint32_t line) const;

  // The first line from `line` on that holds `text` (case-sensitive): `line` becomes it and `pos`
  // the text's position in it (from 1). False, with both unchanged, when no line does. Unlike
  // Ttf::FindText it stops at the first hit.
  bool FindFirst(std::string_view text, std::uint32_t& line, std::uint32_t& pos) const;
  // Ttf::FindBlock over these lines.
  void FindBlock(std::string_view startText, std::string_view endText, std::uint32_t fromLine, std::uint32_t toLine,
                 bool wholeLine, bool caseSensitive, std::uint32_t& startLine, std::uint32_t& endLine) const;

  // Adds a line at the end, normalised as FromFile does; for a reader that takes a file's lines
  // as they come and keeps only those it still needs.
  void Add(std::string_view line, std::string_view separators);
  // Room for lines of `bytes` in all, taken at once: only what the lines use is touched.
  void Reserve(std::uint64_t bytes) { text_.reserve(static_cast<std::size_t>(bytes)); }
  std::uint64_t TextBytes() const { return text_.size(); }
  // Drops the first `count` lines (all when there are fewer): the next one becomes line 0.
  void DropFirst(std::uint32_t count);

 private:
  std::uint64_t Start(std::uint32_t line) const;

  std::string text_;
  TStartList starts_;
};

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
