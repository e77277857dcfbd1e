#include "TFFile.h"

#include <algorithm>
#include <optional>

#include "TableText.h"
#include "ktui/TUiHost.h"

namespace veltra {

std::uint32_t SetColor(std::uint32_t k) {
  if (k < SetColors.size()) return SetColors[k];
  // Repeats every eight sets; the bits shifted past bit 31 are dropped.
  return (255u << (4 * k % 32)) + 0xFF0000u;
}

namespace {

std::optional<std::string> ReadSet(const TTextLines& tf, std::uint32_t start, std::uint32_t end, TTFSet& set) {
  std::uint32_t line = start;
  const auto name = FindKey(tf, "Name =", line);
  if (!name) return "Name definition not found";
  set.Name = *name;
  line = start;
  const auto type = FindKey(tf, "MatchType =", line);
  if (!type) return "MatchType definition not found";
  if (*type == "direct") {
    set.MatchType = kMatchDirect;
  } else if (*type == "case-sensitive") {
    set.MatchType = kMatchCaseSensitive;
  } else if (*type == "length") {
    set.MatchType = kMatchLength;
  } else {
    return "Unknown TF interpretation mode: " + *type;
  }
  line = start;
  if (!FindKey(tf, "[[TABLE]]", line)) return "TF [[TABLE]] not found";
  if (line + 1 >= end) return "Could not find data in [[TABLE]]";
  std::uint32_t first = line + 1;
  if (IsCommentLine(tf, first)) {
    set.Comment = tf[first];
    ++first;
    if (first >= end) return "Could not find data in [[TABLE]] (2)";
  }
  AAString columns;
  // Columns after the fourth are never used.
  ReadColumns(tf, first, end - 1, columns, ' ', 4);
  const AString blanks(end - first);
  // The columns are moved into the set, not copied: on a table of many rows each copy would
  // hold every field a second time.
  set.SeqNames = std::move(columns[0]);
  if (StrsToInts(ColumnOrBlanks(columns, 1, blanks), set.Positions) != 0) return "Conversion error [1]";
  if (columns.size() > 1) AString().swap(columns[1]);
  set.Labels = columns.size() > 2 ? std::move(columns[2]) : blanks;
  // A table without a fourth column has no sites to read; it is refused rather than read past.
  if (columns.size() < 4) return "No site column in TF [[TABLE]]";
  if (set.MatchType == kMatchLength) {
    if (StrsToInts(columns[3], set.Lengths) != 0) return "Conversion error [3]";
  } else {
    set.Sites = std::move(columns[3]);
  }
  return std::nullopt;
}

}  // namespace

void ReadTFFile(const std::string& fileName, TaTFSet& sets, TUiHost& host) {
  const TTextLines tf = LoadNormalized(fileName);
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  if (!FindStarBlock(tf, "[TF]", 0, start, end)) {
    host.ShowMessage("No [TF] block found!");
    return;
  }
  // The blocks are counted first: a list grown one set at a time would, while it moves,
  // hold twice the room that many small sets need.
  std::size_t blocks = 0;
  for (std::uint32_t from = start, to = end; FindStarBlock(tf, "[TF]", to, from, to);) ++blocks;
  sets.reserve(std::max(sets.size(), blocks + 1));
  std::size_t n = 0;
  do {
    ++n;
    sets.resize(n);
    if (const auto failure = ReadSet(tf, start, end, sets[n - 1])) {
      host.ShowMessage(*failure);
      return;
    }
  } while (FindStarBlock(tf, "[TF]", end, start, end));
  for (std::uint32_t k = 0; k < sets.size(); ++k) sets[k].Color = SetColor(k);
}

}  // namespace veltra
