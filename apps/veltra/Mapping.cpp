#include "Mapping.h"

#include <algorithm>

#include "ktio/ktfile.h"
#include "ktui/TUiHost.h"

namespace veltra {

void ReadInFiles(const std::string& alignmentFile, const std::string& siteFile, const std::string& scoreFile,
                 TSeqSet& set, AADWord& gapless, TaTFSet& sets, TConserved& conserved, TUiHost& host) {
  set = TSeqSet();
  set.LoadFasta(alignmentFile);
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
  gapless = set.GaplessPositionTable();
  ReadTFFile(siteFile, sets, host);
  ReadScoreFile(scoreFile, conserved, host);
}

std::int32_t IndexOfDWord(const ADWord& values, std::uint32_t value, std::uint32_t count) {
  const auto end = values.begin() + std::min<std::ptrdiff_t>(count, std::ssize(values));
  const auto it = std::find(values.begin(), end, value);
  return it == end ? -1 : static_cast<std::int32_t>(it - values.begin());
}

std::uint32_t AlignedColumn(const AADWord& gapless, std::uint32_t i, std::uint32_t p, TUiHost& host) {
  if (i < gapless.size()) {
    // An entry holds running counts, so it never decreases: the first column holding p is the
    // first one not below p, found by halving instead of a walk along the sequence.
    const ADWord& counts = gapless[i];
    const auto it = std::lower_bound(counts.begin(), counts.end(), p);
    if (it != counts.end() && *it == p) return static_cast<std::uint32_t>(it - counts.begin()) + 1;
  }
  host.ShowMessage("Error matching gapless table - value not found!");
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
