#pragma once
// Veltra's view without a toolkit: lines of text, the selection, and every character's format.
//
// Characters are addressed by one index from 0 over the whole text, in which the break between
// two lines counts as one character: with lines "AB" and "C", index 2 is the break and 3 is "C".
// The last line has no break of its own, so the text holds (sum of line lengths) + (lines - 1)
// characters; a cleared document has no line and no character.
//
// Formats are kept as runs of equal format over the whole text, in an ordered set, so that
// formatting a stretch costs the logarithm of the runs plus the runs it touches, wherever in the
// text it lies. A run is 8 bytes: where it starts and the number of its format in a table of the
// formats used, each kept once.

#include <absl/container/btree_set.h>
#include <absl/container/flat_hash_map.h>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ktio/StartList.h"

// A colour value: red in the low byte, then green, then blue (0x00BBGGRR). Values with a
// non-zero high byte are kept as given and shown as ShownRgb says.
using TREColor = std::uint32_t;

// The style set: one byte of flags.
enum : std::uint8_t { kREBold = 1, kREItalic = 2, kREUnderline = 4, kREStrikeOut = 8 };

// The view's font, for every character.
inline constexpr std::string_view kREFontName = "Courier New";
inline constexpr int kREFontPixels = 15;

struct TCharFormat {
  std::optional<TREColor> Color;      // none: the window text colour
  std::optional<TREColor> BackColor;  // none: no background
  std::uint8_t Style = 0;
  bool operator==(const TCharFormat&) const = default;
  template <typename H>
  friend H AbslHashValue(H h, const TCharFormat& f) {
    return H::combine(std::move(h), f.Color, f.BackColor, f.Style);
  }
};

// A run of one line: the characters from Start (counted from the line's start) up to the next
// run's Start (the last run up to and including the line's break).
struct TFormatRun {
  std::size_t Start = 0;
  TCharFormat Format;
};

struct TRgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};

// The colour a value is shown in, by the window and in saved RTF alike. A plain value (high
// byte 0) is its own red, green and blue. Any other value gets a colour derived from all its 32
// bits: distinct values almost always get distinct colours, and every channel stays between
// 0x20 and 0xBF so that the colour shows both as text on white and as a background.
TRgb ShownRgb(TREColor color);
// The colour as the web writes it: "#rrggbb", in small letters.
std::string HexRgb(TRgb rgb);

class TRichDocument {
 public:
  // A new line at the end, in the default format: `text`, then `more` (a line made of two
  // pieces, such as a name and a long sequence, needs no copy of them joined).
  void AppendLine(std::string_view text, std::string_view more = {});
  // The lines of a text in which each ends with a break; a large text is taken as it is, not
  // copied.
  void AppendLines(std::string&& lines);
  // Removes every line; the selection becomes an insertion point at 0.
  void Clear();
  // Takes the lines, formats and selection of a document made elsewhere; whoever learns of
  // selection changes here still does.
  void TakeContents(TRichDocument&& other);

  std::size_t LineCount() const { return lineStarts_.size(); }
  std::string_view LineText(std::size_t line) const;
  // Calls f(start, end, format), in order, for each run that holds a character of columns
  // from .. to - 1 of the line (column = the line's length: its break), each cut to the line:
  // columns start to end - 1, the last run's end past the break. The one place that finds the
  // run holding a column and where a run ends; nothing is built on the way.
  template <typename F>
  void ForEachRun(std::size_t line, std::size_t from, std::size_t to, F&& f) const {
    const std::size_t start = lineStarts_[line];
    const std::size_t end = start + LineText(line).size() + 1;  // past the break
    const std::size_t first = start + std::min(from, end - start - 1);
    const std::size_t last = start + std::min(to, end - start);
    for (auto run = std::prev(runs_.upper_bound(Run(first, kLastFormat))); run != runs_.end() && StartOf(*run) < last;
         ++run) {
      const auto next = std::next(run);
      const std::size_t runEnd = next != runs_.end() ? std::min(StartOf(*next), end) : end;
      f(std::max(StartOf(*run), start) - start, runEnd - start, formats_[FormatOf(*run)]);
    }
  }
  // Every run of the line.
  template <typename F>
  void ForEachRun(std::size_t line, F&& f) const {
    ForEachRun(line, 0, SIZE_MAX, std::forward<F>(f));
  }
  // The runs of one line, in order; together they cover its text and its break.
  std::vector<TFormatRun> LineRuns(std::size_t line) const;
  // The run that holds one character of a line (column = its length: the line's break), cut to
  // the line; `end` becomes the column after its last character.
  TFormatRun RunAt(std::size_t line, std::size_t column, std::size_t& end) const;
  // The format of one character of a line (column = its length: the line's break).
  const TCharFormat& FormatAt(std::size_t line, std::size_t column) const;

  std::size_t CharCount() const { return text_.Size() == 0 ? 0 : text_.Size() - 1; }
  // The index of the first character of the line; the end of the text for a line past the last.
  std::size_t LineIndex(std::size_t line) const;
  // The line that holds the character (a break belongs to the line it ends); an index past the
  // end counts as the end, which is on the last line. 0 when there is no line.
  std::size_t LineFromChar(std::size_t index) const;

  std::size_t SelStart() const { return selStart_; }
  std::size_t SelLength() const { return selLength_; }
  // As a rich edit control does: setting the start leaves an insertion point there (length 0);
  // setting the length extends the selection from the start. Both are clipped to the text's end.
  void SetSelStart(std::size_t start);
  void SetSelLength(std::size_t length);
  // Start and length in one step, with one notification (the window reporting the user's choice).
  void Select(std::size_t start, std::size_t length);
  // Called after every change of the selection's start or length, whatever caused it.
  void SetOnSelectionChange(std::function<void()> onChange) { onSelectionChange_ = std::move(onChange); }

  // Changes the format of every selected character; an empty selection changes nothing. Costs
  // the logarithm of the runs plus the runs it touches.
  void FormatSelection(const std::function<void(TCharFormat&)>& change);

  // The lines, each ending with "\n": whole, or handed to `sink` a line and its break at a time.
  std::string PlainText() const;
  void WritePlainText(const std::function<void(std::string_view)>& sink) const;

 private:
  // The text, every line followed by its break, in blocks that are never moved once written:
  // growing the text copies nothing, and a line lies whole in one block.
  class TText {
   public:
    std::size_t Size() const { return size_; }
    // Appends the line, made of two pieces, and a break; returns where the line starts.
    std::size_t Append(std::string_view line, std::string_view more);
    // Takes whole lines, each with its break, as a block of their own; returns where they start.
    std::size_t Adopt(std::string&& lines);
    std::string_view At(std::size_t start, std::size_t length) const;
    void Clear();

   private:
    struct TBlock {
      std::size_t First;  // index of its first character in the text
      std::string Bytes;  // its capacity is fixed when it is made
    };
    std::vector<TBlock> blocks_;
    std::size_t size_ = 0;
    // The room of the last block made for lines appended one by one; 0 after one taken whole,
    // so that the block after it starts again from the first size rather than keep room that
    // the next block taken whole would leave unused.
    std::size_t lastOwnBytes_ = 0;
  };

  void SetSelection(std::size_t start, std::size_t length);
  // Checks that `bytes` more fit the text, whose positions runs hold in 40 bits.
  void CheckRoom(std::size_t bytes) const;
  // Lines from `start` on are in the default format.
  void StartDefaultRun(std::size_t start);
  // A run: its start in the high 40 bits (a text of up to 1 TB), its format's number in the low
  // 24 (up to 16,777,216 formats, more than any document holds: the view's take a few dozen).
  using TRun = std::uint64_t;
  static constexpr int kFormatBits = 24;
  static constexpr std::uint32_t kLastFormat = (std::uint32_t{1} << kFormatBits) - 1;
  static TRun Run(std::size_t start, std::uint32_t format) { return (TRun{start} << kFormatBits) | format; }
  static std::size_t StartOf(TRun run) { return static_cast<std::size_t>(run >> kFormatBits); }
  static std::uint32_t FormatOf(TRun run) { return static_cast<std::uint32_t>(run) & kLastFormat; }
  using TRuns = absl::btree_set<TRun>;
  // Makes a run start at the index and returns it.
  TRuns::iterator SplitAt(std::size_t index);
  // The number of the format in the table, which takes it in when it is new.
  std::uint32_t FormatNumber(const TCharFormat& format);

  TText text_;
  // LineIndex of each line.
  TStartList lineStarts_;
  // Each run from its start up to the next one's, across lines where neighbouring lines agree;
  // neighbouring runs always differ.
  TRuns runs_;
  // The formats by number, the default one first; they stay where they are as the table grows,
  // so a format handed out stays valid.
  std::deque<TCharFormat> formats_ = {TCharFormat{}};
  absl::flat_hash_map<TCharFormat, std::uint32_t> formatNumbers_ = {{TCharFormat{}, 0}};
  std::size_t selStart_ = 0, selLength_ = 0;
  std::function<void()> onSelectionChange_;
};
