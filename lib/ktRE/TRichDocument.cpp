#include "TRichDocument.h"

#include <algorithm>

namespace {

// The run that holds the column: the last one starting at or before it.
std::size_t RunAt(const std::vector<TFormatRun>& runs, std::size_t column) {
  const auto after = std::upper_bound(runs.begin(), runs.end(), column,
                                      [](std::size_t c, const TFormatRun& r) { return c < r.Start; });
  return static_cast<std::size_t>(after - runs.begin()) - 1;
}

// Makes a run start at the column (inside the line or at its end) and returns its index.
std::size_t SplitAt(std::vector<TFormatRun>& runs, std::size_t column, std::size_t lineEnd) {
  if (column >= lineEnd) return runs.size();
  const std::size_t i = RunAt(runs, column);
  if (runs[i].Start == column) return i;
  runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, TFormatRun{column, runs[i].Format});
  return i + 1;
}

std::uint8_t Channel(std::uint32_t bits) { return static_cast<std::uint8_t>(0x20 + bits % 0xA0); }

}  // namespace

TRgb ShownRgb(TREColor color) {
  if ((color >> 24) == 0) {
    return {static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 8),
            static_cast<std::uint8_t>(color >> 16)};
  }
  // A full avalanche of the bits, so that values that differ in one bit look different.
  std::uint32_t h = color;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return {Channel(h & 0xFF), Channel((h >> 8) & 0xFF), Channel((h >> 16) & 0xFF)};
}

void TRichDocument::AppendLine(std::string_view text) {
  lineStarts_.push_back(lines_.empty() ? 0 : CharCount() + 1);
  lines_.push_back(TLine{std::string(text), {TFormatRun{}}});
}

void TRichDocument::Clear() {
  lines_.clear();
  lineStarts_.clear();
  SetSelection(0, 0);
}

const TCharFormat& TRichDocument::FormatAt(std::size_t line, std::size_t column) const {
  const auto& runs = lines_[line].Runs;
  return runs[RunAt(runs, column)].Format;
}

std::size_t TRichDocument::CharCount() const {
  return lines_.empty() ? 0 : lineStarts_.back() + lines_.back().Text.size();
}

std::size_t TRichDocument::LineIndex(std::size_t line) const {
  return line < lines_.size() ? lineStarts_[line] : CharCount();
}

std::size_t TRichDocument::LineFromChar(std::size_t index) const {
  if (lines_.empty()) return 0;
  index = std::min(index, CharCount());
  return static_cast<std::size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), index) -
                                  lineStarts_.begin()) -
         1;
}

void TRichDocument::SetSelection(std::size_t start, std::size_t length) {
  if (start == selStart_ && length == selLength_) return;
  selStart_ = start;
  selLength_ = length;
  if (onSelectionChange_) onSelectionChange_();
}

void TRichDocument::SetSelStart(std::size_t start) { SetSelection(std::min(start, CharCount()), 0); }

void TRichDocument::SetSelLength(std::size_t length) {
  SetSelection(selStart_, std::min(length, CharCount() - selStart_));
}

void TRichDocument::Select(std::size_t start, std::size_t length) {
  start = std::min(start, CharCount());
  SetSelection(start, std::min(length, CharCount() - start));
}

void TRichDocument::FormatSelection(const std::function<void(TCharFormat&)>& change) {
  std::size_t left = selLength_;
  if (left == 0) return;
  std::size_t line = LineFromChar(selStart_);
  std::size_t column = selStart_ - lineStarts_[line];
  // The selection ends inside the text, so it never reaches the last line's missing break.
  while (left > 0) {
    TLine& l = lines_[line];
    const std::size_t take = std::min(left, l.Text.size() + 1 - column);
    FormatInLine(l, column, column + take, change);
    left -= take;
    ++line;
    column = 0;
  }
}

void TRichDocument::FormatInLine(TLine& line, std::size_t from, std::size_t to,
                                 const std::function<void(TCharFormat&)>& change) {
  auto& runs = line.Runs;
  const std::size_t lineEnd = line.Text.size() + 1;
  const std::size_t first = SplitAt(runs, from, lineEnd);
  const std::size_t stop = SplitAt(runs, to, lineEnd);
  for (std::size_t i = first; i < stop; ++i) change(runs[i].Format);
  // Merge equal neighbours at and between the changed runs, from the back so indexes hold.
  for (std::size_t i = std::min(stop, runs.size() - 1); i >= std::max<std::size_t>(first, 1); --i) {
    if (runs[i].Format == runs[i - 1].Format) runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::string TRichDocument::PlainText() const {
  std::string text;
  for (const auto& l : lines_) {
    text += l.Text;
    text += '\n';
  }
  return text;
}
