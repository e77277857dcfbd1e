#include "kttf.h"

#include <algorithm>

#include "ktio/ktfile.h"

void Ttf::UpdateCount() { Count = static_cast<std::uint32_t>(Lines.size()); }

std::int32_t Ttf::LastIndex() const { return static_cast<std::int32_t>(Count) - 1; }

void Ttf::AddLines(std::int32_t n) {
  if (n == 0) return;
  Count = static_cast<std::uint32_t>(static_cast<std::int64_t>(Count) + n);
  Lines.resize(Count);
}

void Ttf::LoadFromFile(const std::string& fileName) {
  // A file that cannot be opened adds nothing; callers tell it by the count.
  if (!CanOpen(fileName)) return;
  ForEachFileLine(fileName, [this](std::string_view line) { Lines.emplace_back(line); });
  UpdateCount();
}

void Ttf::SaveToFile(const std::string& fileName, bool append) const {
  if (append && !CanOpen(fileName)) append = false;
  WriteFileStreamed(fileName, append, [this](const TChunkSink& sink) {
    for (std::uint32_t i = 0; i < Count; ++i) {
      sink(Lines[i]);
      sink("\r\n");
    }
  });
}

bool Ttf::CanOpen(const std::string& fileName) { return CanOpenForReading(fileName); }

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

void Ttf::FindBlock(std::string_view startText, std::string_view endText, std::uint32_t fromLine, std::uint32_t toLine,
                    bool wholeLine, bool caseSensitive, std::uint32_t& startLine, std::uint32_t& endLine) const {
  startLine = 0;
  endLine = 0;
  if (Count == 0 || startText.empty() || endText.empty() || fromLine > Count - 1) return;
  toLine = std::min(toLine, Count - 1);
  if (fromLine > toLine) return;
  const std::string start = caseSensitive ? std::string(startText) : UpperCaseAscii(startText);
  const std::string end = caseSensitive ? std::string(endText) : UpperCaseAscii(endText);
  auto matches = [&](std::uint32_t i, const std::string& text) {
    const std::string line = caseSensitive ? Lines[i] : UpperCaseAscii(Lines[i]);
    return wholeLine ? line == text : StrPosFrom(line, text, 1) != 0;
  };
  std::uint32_t i = fromLine;
  while (i <= toLine && !matches(i, start)) ++i;
  if (i > toLine) return;
  startLine = i;
  while (i <= toLine && !matches(i, end)) ++i;
  endLine = i;
}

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
