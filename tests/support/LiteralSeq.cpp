/*
 * Loads FASTA records and removes columns of gaps by plain searches and whole copies, one record
 * or column at a time, changing the set it is given.
 */
#include "LiteralSeq.h"

#include "kttf/kttf.h"

std::uint32_t LiteralLoadFasta(TSeqSet& set, const std::string& fileName) {
  Ttf t;
  if (!Ttf::CanOpen(fileName)) return 0;
  t.LoadFromFile(fileName);
  t.DeleteEmptyLines();
  std::uint32_t read = 0;
  std::uint32_t searchLine = 0;
  for (;;) {
    std::uint32_t line = searchLine, pos = 0;
    if (t.FindText(">", line, pos) == 0) break;
    const std::string name = t.Lines[line].substr(pos);
    std::string raw;
    std::uint32_t next = line + 1, nextPos = 0;
    const std::uint32_t last = t.FindText(">", next, nextPos) > 0 ? next - 1 : t.Count - 1;
    for (std::uint32_t i = line + 1; i <= last && i < t.Count; ++i) raw += t.Lines[i];
    set.AddSeq(name, raw, UpperCaseAscii(raw));
    ++read;
    searchLine = line + 1;
  }
  return read;
}

void LiteralRemoveGapOnlyColumns(TSeqSet& set) {
  if (set.Count == 0) return;
  const AString snapshot = set.GetSequences();
  const char g = set.Seqs[0].GapChar[0];
  const std::string gapList = set.Seqs[0].AltGapChar + set.Seqs[0].GapChar;
  // Runs from the last column down, so a deletion does not shift the columns still to come and
  // their numbers in the snapshot keep matching the set.
  for (std::uint32_t col = set.MaxLength(); col >= 1; --col) {
    // The alternative gap characters become g first, so a column that mixes them still counts as
    // one distinct character.
    const std::string column = ReplaceChars(ColumnChars(snapshot, col, g, false), g, gapList);
    if (column[0] == g && DistinctCharCount(column) == 1) set.DeleteColumns(col, 1);
  }
}
