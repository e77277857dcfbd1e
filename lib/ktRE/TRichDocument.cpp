#include "TRichDocument.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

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

std::string HexRgb(TRgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.R, rgb.G, rgb.B);
  return text;
}

namespace {

// Lines are packed into blocks that grow from the first size, each twice the one before, up to
// the largest; a longer line gets a block of its own. A small document takes little room, and
// a large one few blocks.
constexpr std::size_t kFirstBlockBytes = std::size_t{1} << 12;
constexpr std::size_t kBlockBytes = std::size_t{1} << 24;
// Whole lines handed over from this size on are taken as a block of their own, not copied: fewer
// would make many small blocks.
constexpr std::size_t kOwnBlockBytes = std::size_t{1} << 16;

}  // namespace

std::size_t TRichDocument::TText::Append(std::string_view line, std::string_view more) {
  const std::size_t need = line.size() + more.size() + 1;
  if (blocks_.empty() || blocks_.back().Bytes.capacity() - blocks_.back().Bytes.size() < need) {
    const std::size_t size = lastOwnBytes_ == 0 ? kFirstBlockBytes : std::min(2 * lastOwnBytes_, kBlockBytes);
    blocks_.push_back(TBlock{size_, {}});
    blocks_.back().Bytes.reserve(std::max(need, size));
    lastOwnBytes_ = blocks_.back().Bytes.capacity();
  }
  std::string& bytes = blocks_.back().Bytes;
  const std::size_t start = size_;
  bytes.append(line);
  bytes.append(more);
  bytes.push_back('\n');
  size_ += need;
  return start;
}

std::string_view TRichDocument::TText::At(std::size_t start, std::size_t length) const {
  const auto block = std::upper_bound(blocks_.begin(), blocks_.end(), start,
                                      [](std::size_t i, const TBlock& b) { return i < b.First; }) -
                     1;
  return std::string_view(block->Bytes).substr(start - block->First, length);
}

void TRichDocument::TText::Clear() {
  blocks_.clear();
  size_ = 0;
  lastOwnBytes_ = 0;
}

std::size_t TRichDocument::TText::Adopt(std::string&& lines) {
  const std::size_t start = size_;
  size_ += lines.size();
  blocks_.push_back(TBlock{start, std::move(lines)});
  lastOwnBytes_ = 0;
  return start;
}

void TRichDocument::CheckRoom(std::size_t bytes) const {
  if ((text_.Size() + bytes) >> (64 - kFormatBits) != 0) throw std::length_error("a text past 1 TB");
}

void TRichDocument::StartDefaultRun(std::size_t start) {
  if (runs_.empty() || FormatOf(*std::prev(runs_.end())) != 0) runs_.insert(runs_.end(), Run(start, 0));
}

void TRichDocument::AppendLine(std::string_view text, std::string_view more) {
  CheckRoom(text.size() + more.size() + 1);
  const std::size_t start = text_.Append(text, more);
  lineStarts_.push_back(start);
  StartDefaultRun(start);
}

void TRichDocument::AppendLines(std::string&& lines) {
  if (lines.empty()) return;
  CheckRoom(lines.size());
  const std::size_t size = lines.size();
  const std::size_t start = size < kOwnBlockBytes ? text_.Append(std::string_view(lines).substr(0, size - 1), {})
                                                  : text_.Adopt(std::move(lines));
  const std::string_view text = text_.At(start, size);
  for (std::size_t at = 0; at < size; at = text.find('\n', at) + 1) lineStarts_.push_back(start + at);
  StartDefaultRun(start);
}

void TRichDocument::Clear() {
  text_.Clear();
  // A cleared view gives its room back: the annotation that replaces it is made beside it.
  lineStarts_.clear();
  runs_.clear();
  formats_ = {TCharFormat{}};
  formatNumbers_ = {{TCharFormat{}, 0}};
  SetSelection(0, 0);
}

void TRichDocument::TakeContents(TRichDocument&& other) {
  std::function<void()> onChange = std::move(onSelectionChange_);
  *this = std::move(other);
  onSelectionChange_ = std::move(onChange);
}

std::string_view TRichDocument::LineText(std::size_t line) const {
  const std::size_t start = lineStarts_[line];
  const std::size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : text_.Size();
  return text_.At(start, end - start - 1);
}

std::vector<TFormatRun> TRichDocument::LineRuns(std::size_t line) const {
  std::vector<TFormatRun> runs;
  ForEachRun(line, [&runs](std::size_t start, std::size_t, const TCharFormat& format) {
    runs.push_back(TFormatRun{start, format});
  });
  return runs;
}

TFormatRun TRichDocument::RunAt(std::size_t line, std::size_t column, std::size_t& end) const {
  TFormatRun found;
  ForEachRun(line, column, column + 1, [&](std::size_t start, std::size_t runEnd, const TCharFormat& format) {
    found = TFormatRun{start, format};
    end = runEnd;
  });
  return found;
}

const TCharFormat& TRichDocument::FormatAt(std::size_t line, std::size_t column) const {
  const TCharFormat* found = nullptr;
  ForEachRun(line, column, column + 1,
             [&found](std::size_t, std::size_t, const TCharFormat& format) { found = &format; });
  return *found;
}

std::size_t TRichDocument::LineIndex(std::size_t line) const {
  return line < lineStarts_.size() ? lineStarts_[line] : CharCount();
}

std::size_t TRichDocument::LineFromChar(std::size_t index) const {
  if (lineStarts_.empty()) return 0;
  index = std::min(index, CharCount());
  return lineStarts_.UpperBound(index) - 1;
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

TRichDocument::TRuns::iterator TRichDocument::SplitAt(std::size_t index) {
  const auto run = std::prev(runs_.upper_bound(Run(index, kLastFormat)));
  if (StartOf(*run) == index) return run;
  return runs_.insert(std::next(run), Run(index, FormatOf(*run)));
}

std::uint32_t TRichDocument::FormatNumber(const TCharFormat& format) {
  const auto [found, fresh] = formatNumbers_.try_emplace(format, static_cast<std::uint32_t>(formats_.size()));
  if (fresh) {
    if (formats_.size() > kLastFormat) {
      formatNumbers_.erase(found);
      throw std::length_error("more formats than a run can number");
    }
    formats_.push_back(format);
  }
  return found->second;
}

void TRichDocument::FormatSelection(const std::function<void(TCharFormat&)>& change) {
  if (selLength_ == 0) return;
  // The selection ends inside the text, so it never reaches the last line's missing break, and
  // a run starts after it. Inserting or erasing a run may move the others (iterators do not
  // survive it), so the end is made first and then known by its start.
  const std::size_t end = selStart_ + selLength_;
  SplitAt(end);
  const auto first = SplitAt(selStart_);
  for (auto r = first; StartOf(*r) < end; ++r) {
    TCharFormat format = formats_[FormatOf(*r)];
    change(format);
    // Only the format's number changes, never the start the set is ordered by, so the run is
    // changed where it lies rather than taken out and put back.
    const_cast<TRun&>(*r) = Run(StartOf(*r), FormatNumber(format));
  }
  // Equal neighbours merge, at both ends and between the changed runs.
  auto run = first == runs_.begin() ? first : std::prev(first);
  while (StartOf(*run) < end) {
    const auto next = std::next(run);
    if (FormatOf(*next) != FormatOf(*run)) {
      run = next;
      continue;
    }
    const bool wasEnd = StartOf(*next) == end;
    run = std::prev(runs_.erase(next));
    if (wasEnd) break;
  }
}

void TRichDocument::WritePlainText(const std::function<void(std::string_view)>& sink) const {
  // Each line lies in its block followed by its break.
  for (std::size_t line = 0; line < LineCount(); ++line) sink(text_.At(lineStarts_[line], LineText(line).size() + 1));
}

std::string TRichDocument::PlainText() const {
  std::string text;
  WritePlainText([&text](std::string_view piece) { text += piece; });
  return text;
}
