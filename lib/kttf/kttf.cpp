/*
 * Holds text as lines in two forms. Ttf keeps one string per line and can change, join and save
 * them, while TTextLines packs them into one buffer with a start offset per line, growing at the
 * end and shrinking from the front. Both load through the splitter of the header and find blocks
 * through FindBlockIn. Ttf's searches and saving go by Count, not Lines.size(), so code that
 * changes Lines directly must call UpdateCount first.
 */
#include "kttf.h"

#include <algorithm>

#include "ktio/InputFile.h"
#include "ktio/OutputFile.h"

void Ttf::UpdateCount() { Count = static_cast<std::uint32_t>(Lines.size()); }

// The count is made signed before the subtraction, so no lines give -1.
std::int32_t Ttf::LastIndex() const { return static_cast<std::int32_t>(Count) - 1; }

// New lines are empty. A negative n cuts lines from the end, 5 lines with -2 leaving 3, and must
// not cut more than there are.
void Ttf::AddLines(std::int32_t n) {
  if (n == 0) return;
  Count = static_cast<std::uint32_t>(static_cast<std::int64_t>(Count) + n);
  Lines.resize(Count);
}

void Ttf::LoadFromFile(const std::string& fileName) {
  // A file that cannot be opened adds nothing; callers tell it by the count.
  if (!CanOpen(fileName)) return;
  // Lines are appended, so loading a second file puts its lines after the first.
  ForEachFileLine(fileName, [this](std::string_view line) { Lines.emplace_back(line); });
  UpdateCount();
}

void Ttf::SaveToFile(const std::string& fileName, bool append) const {
  // Every line gets CR LF, the last one too, whatever breaks the text was read with.
  WriteFileStreamed(fileName, append, [this](const TChunkSink& sink) {
    for (std::uint32_t i = 0; i < Count; ++i) {
      sink(Lines[i]);
      sink("\r\n");
    }
  });
}

bool Ttf::CanOpen(const std::string& fileName) { return CanOpenForReading(fileName); }

// Returns how many lines went; a line holding only blanks stays.
std::uint32_t Ttf::DeleteEmptyLines() {
  const auto before = Lines.size();
  Lines.erase(std::remove_if(Lines.begin(), Lines.end(), [](const std::string& s) { return s.empty(); }), Lines.end());
  UpdateCount();
  return static_cast<std::uint32_t>(before - Lines.size());
}

void Ttf::NormalizeLines(std::string_view separators) {
  std::uint32_t fields = 0;
  for (std::uint32_t i = 0; i < Count; ++i) Lines[i] = NormalizeSeparators(Lines[i], separators, fields);
}

std::uint32_t Ttf::FindText(std::string_view text, std::uint32_t& line, std::uint32_t& pos) const {
  if (Count == 0 || line > Count - 1) return 0;
  std::uint32_t hits = 0;
  for (std::uint32_t i = line; i < Count; ++i) {
    const std::string& s = Lines[i];
    if (s.empty()) continue;
    const std::uint32_t p = StrPosFrom(s, text, 1);
    if (p == 0) continue;
    if (hits == 0) {
      line = i;
      pos = p;
    }
    ++hits;
  }
  if (hits == 0) {
    line = 0;
    pos = 0;
  }
  return hits;
}

bool LineMatches(std::string_view line, std::string_view text, bool wholeLine, bool caseSensitive) {
  // Only a-z are raised, as UpperCaseAscii does.
  const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  const auto equal = [caseSensitive, up](char a, char b) { return caseSensitive ? a == b : up(a) == up(b); };
  // This form of std::equal compares the lengths too, so a mere beginning of the line is no match.
  // An empty text equals an empty line here, but is never found inside one below.
  if (wholeLine) return std::equal(line.begin(), line.end(), text.begin(), text.end(), equal);
  return !text.empty() && std::search(line.begin(), line.end(), text.begin(), text.end(), equal) != line.end();
}

namespace {

// FindBlock's steps over any lines.
template <typename TLines>
void FindBlockIn(const TLines& lines, std::uint32_t count, std::string_view startText, std::string_view endText,
                 std::uint32_t fromLine, std::uint32_t toLine, bool wholeLine, bool caseSensitive,
                 std::uint32_t& startLine, std::uint32_t& endLine) {
  startLine = 0;
  endLine = 0;
  if (count == 0 || startText.empty() || endText.empty() || fromLine > count - 1) return;
  // Lets callers pass a huge toLine for "to the end", and keeps i within the lines.
  toLine = std::min(toLine, count - 1);
  if (fromLine > toLine) return;
  std::uint32_t i = fromLine;
  while (i <= toLine && !LineMatches(lines[i], startText, wholeLine, caseSensitive)) ++i;
  if (i > toLine) return;
  startLine = i;
  while (i <= toLine && !LineMatches(lines[i], endText, wholeLine, caseSensitive)) ++i;
  // The search for the end begins on the start line itself, so one line can be both. Without an
  // end this is one past the range: start 3, toLine 9 and no match give 10, which may not be a
  // line.
  endLine = i;
}

}  // namespace

void Ttf::FindBlock(std::string_view startText, std::string_view endText, std::uint32_t fromLine, std::uint32_t toLine,
                    bool wholeLine, bool caseSensitive, std::uint32_t& startLine, std::uint32_t& endLine) const {
  FindBlockIn(Lines, Count, startText, endText, fromLine, toLine, wholeLine, caseSensitive, startLine, endLine);
}

TTextLines TTextLines::FromFile(const std::string& fileName, std::string_view separators) {
  TTextLines lines;
  if (!Ttf::CanOpen(fileName)) return lines;
  // The lines never take more room than the text, so the buffer is not copied as it grows.
  TTextInput input(fileName);
  ReadingFile(InputName(fileName), [&] { lines.Reserve(input.ExpectedSize()); });
  ForEachInputLine(input, [&](std::string_view line) { lines.Add(line, separators); });
  return lines;
}

TTextLines TTextLines::FromText(std::string_view text, std::string_view separators) {
  TTextLines lines;
  ForEachTextLine(text, [&](std::string_view line) { lines.Add(line, separators); });
  return lines;
}

void TTextLines::Add(std::string_view line, std::string_view separators) {
  // Taken before the text is appended, so it is the line's first byte. No breaks are stored: "ab",
  // "" and "cde" become "abcde" with starts 0, 2, 2.
  starts_.push_back(text_.size());
  if (separators.empty() || line.empty()) {
    text_.append(line);
  } else {
    std::uint32_t fields = 0;
    text_.append(NormalizeSeparators(line, separators, fields));
  }
}

void TTextLines::DropFirst(std::uint32_t count) {
  if (count >= size()) {
    // The room is kept for the lines that come next.
    text_.clear();
    starts_.clear();
    return;
  }
  if (count == 0) return;
  // The remaining starts move back by the dropped bytes: dropping one line of starts 0, 2, 2 takes
  // 2 from the others, leaving 0, 0 and the text "cde".
  const std::uint64_t from = starts_[count];
  TStartList rest;
  for (std::uint32_t i = count; i < size(); ++i) rest.push_back(starts_[i] - from);
  text_.erase(0, static_cast<std::size_t>(from));
  starts_ = std::move(rest);
}

// Past the last line this is the end of the text, which gives operator[] the end of the last line.
std::uint64_t TTextLines::Start(std::uint32_t line) const { return line < size() ? starts_[line] : text_.size(); }

// The view points into text_, so it must not be used after lines are added or dropped.
std::string_view TTextLines::operator[](std::uint32_t line) const {
  const std::uint64_t start = Start(line);
  return std::string_view(text_).substr(static_cast<std::size_t>(start),
                                        static_cast<std::size_t>(Start(line + 1) - start));
}

bool TTextLines::FindFirst(std::string_view text, std::uint32_t& line, std::uint32_t& pos) const {
  for (std::uint32_t i = line; i < size(); ++i) {
    if (const std::uint32_t p = StrPosFrom((*this)[i], text, 1); p != 0) {
      line = i;
      pos = p;
      return true;
    }
  }
  return false;
}

void TTextLines::FindBlock(std::string_view startText, std::string_view endText, std::uint32_t fromLine,
                           std::uint32_t toLine, bool wholeLine, bool caseSensitive, std::uint32_t& startLine,
                           std::uint32_t& endLine) const {
  FindBlockIn(*this, size(), startText, endText, fromLine, toLine, wholeLine, caseSensitive, startLine, endLine);
}

// The separator, cut to 255 bytes, follows every line, the last included: "a" and "b" with ","
// give "a,b,".
std::string Ttf::JoinAll(std::string_view separator) {
  UpdateCount();
  const std::string_view sep = separator.substr(0, 255);
  std::string out;
  for (const auto& line : Lines) {
    out += line;
    out += sep;
  }
  return out;
}

// Here `last` is included and the separator stands only between lines, uncut: "a,b". A range
// outside Count or reversed gives an empty string.
std::string Ttf::JoinLines(std::uint32_t first, std::uint32_t last, std::string_view separator) {
  std::string out;
  if (first < Count && last < Count && first <= last) {
    for (std::uint32_t i = first; i < last; ++i) {
      out += Lines[i];
      out += separator;
    }
    out += Lines[last];
  }
  UpdateCount();
  return out;
}

std::string Ttf::JoinLinesPlain(std::uint32_t first, std::uint32_t last) { return JoinLines(first, last, ""); }
