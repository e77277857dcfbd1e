#include "Mapping.h"

#include <algorithm>
#include <bit>

#include "ktio/InputFile.h"
#include "ktui/TUiHost.h"

namespace veltra {

void ReadInFiles(const std::string& alignmentFile, const std::string& siteFile, const std::string& scoreFile,
                 TSeqSet& set, TGaplessTable& gapless, TaTFSet& sets, TConserved& conserved, TUiHost& host,
                 TAlignFormat alignmentFormat) {
  set = TSeqSet();
  set.LoadFasta(alignmentFile, alignmentFormat);
  // The length check and the table need a sequence to measure.
  if (set.Count == 0) {
    host.ShowMessage("No sequence could be read from " + InputName(alignmentFile));
    return;
  }
  const std::uint32_t n = set.MaxLength();
  for (const auto& s : set.Seqs) {
    if (s.Seq.size() != n) {
      host.ShowMessage("Seqs have different length -> no proper alignment");
      return;
    }
  }
  gapless = TGaplessTable(set);
  ReadTFFile(siteFile, sets, host);
  ReadScoreFile(scoreFile, conserved, host);
}

std::int32_t IndexOfDWord(const ADWord& values, std::uint32_t value, std::uint32_t count) {
  const auto end = values.begin() + std::min<std::ptrdiff_t>(count, std::ssize(values));
  const auto it = std::find(values.begin(), end, value);
  return it == end ? -1 : static_cast<std::int32_t>(it - values.begin());
}

std::uint32_t AlignedColumn(const TGaplessTable& gapless, std::uint32_t i, std::uint32_t p, TUiHost& host) {
  if (const std::uint32_t column = gapless.FirstColumnWith(i, p); column != 0) return column;
  host.ShowMessage("Error matching gapless table - value not found!");
  return 0;
}

TGaplessTable::TGaplessTable(const TSeqSet& set) {
  bool sameLength = true;
  for (const TSeq s : set.Seqs) {
    if (count_++ == 0) length_ = static_cast<std::uint32_t>(s.Seq.size());
    sameLength = sameLength && s.Seq.size() == length_;
  }
  if (!sameLength) length_ = 0;
  for (const TSeq s : set.Seqs) {
    const auto n = static_cast<std::uint32_t>(s.Seq.size());
    if (!sameLength) {
      columns_.push_back(n);
      firstWord_.push_back(words_.size());
      firstBlock_.push_back(before_.size());
    }
    std::uint32_t count = 0;
    for (std::uint32_t w = 0; w * 64 < n; ++w) {
      if (w % kWordsPerBlock == 0) before_.push_back(count);
      std::uint64_t bits = 0;
      for (std::uint32_t b = 0; b < 64 && w * 64 + b < n; ++b) {
        bits |= std::uint64_t{!s.IsGapChar(s.Seq[w * 64 + b])} << b;
      }
      words_.push_back(bits);
      count += static_cast<std::uint32_t>(std::popcount(bits));
    }
  }
}

std::size_t TGaplessTable::FirstWord(std::uint32_t i) const {
  return columns_.empty() ? std::size_t{i} * ((length_ + 63) / 64) : firstWord_[i];
}

std::size_t TGaplessTable::FirstBlock(std::uint32_t i) const {
  return columns_.empty() ? std::size_t{i} * ((length_ + 64 * kWordsPerBlock - 1) / (64 * kWordsPerBlock))
                          : firstBlock_[i];
}

std::uint32_t TGaplessTable::FirstColumnWith(std::uint32_t i, std::uint32_t p) const {
  if (i >= count_ || Length(i) == 0) return 0;
  const std::uint64_t* words = words_.data() + FirstWord(i);
  // Count 0 holds up to the first residue: column 1 has it when it is a gap.
  if (p == 0) return (words[0] & 1) == 0 ? 1 : 0;
  const std::size_t blocks = (Length(i) + 64 * kWordsPerBlock - 1) / (64 * kWordsPerBlock);
  const auto first = before_.begin() + static_cast<std::ptrdiff_t>(FirstBlock(i));
  // The last block with fewer than p residues before it holds the p-th one, if any does.
  const auto block = std::lower_bound(first, first + static_cast<std::ptrdiff_t>(blocks), p) - 1;
  std::uint32_t count = *block;
  const std::size_t wordCount = (Length(i) + 63) / 64;
  for (auto w = static_cast<std::size_t>(block - first) * kWordsPerBlock; w < wordCount; ++w) {
    std::uint64_t bits = words[w];
    const auto here = static_cast<std::uint32_t>(std::popcount(bits));
    if (count + here < p) {
      count += here;
      continue;
    }
    for (; count + 1 < p; ++count) bits &= bits - 1;  // drop the residues before the p-th
    return static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))) + 1;
  }
  return 0;
}

std::string LinePrefix(std::string_view name) { return std::string(name) + "> \t"; }

std::optional<std::string> SelectionInfo(const TSeqSet& set, const ADWord& seqLines, std::uint32_t line,
                                         std::uint32_t column, std::uint32_t length) {
  const std::int32_t found = IndexOfDWord(seqLines, line, static_cast<std::uint32_t>(seqLines.size()));
  // Lines and sequences may be out of step after a failed load; such a line reads out nothing.
  if (found < 0 || static_cast<std::uint32_t>(found) >= set.Count) return std::nullopt;
  const TSeq s = set.Seqs[static_cast<std::uint32_t>(found)];
  const std::size_t prefix = LinePrefix(s.Name).size();
  if (column < prefix) return std::nullopt;
  const std::uint32_t r = column - static_cast<std::uint32_t>(prefix) + 1;
  const std::string_view a = r - 1 < s.Seq.size() ? s.Seq.substr(r - 1, length) : std::string_view();
  const std::string g = StripChars(a, TSeq::GapChar + TSeq::AltGapChar);
  // A start past the last column (the selection begins at the line's end) has no residue of its
  // own; like a trailing gap it reads out the position of the last residue before it.
  const auto n = static_cast<std::uint32_t>(s.Seq.size());
  const auto position = static_cast<std::uint32_t>(s.UngappedLength(std::min(r, n)));
  return std::string(s.Name) + ": +Gaps: Pos=" + IntStr(r) + " L=" + IntStr(static_cast<std::uint32_t>(a.size())) +
         " -Gaps: Pos=" + IntStr(position) + " L=" + IntStr(static_cast<std::uint32_t>(g.size())) + " >" + g;
}

}  // namespace veltra
