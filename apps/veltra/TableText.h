#pragma once
// The table text that both of Veltra's input files are made of: keys with values, blocks that
// end in a "*" line, comment lines, and tables cut into columns of fields converted to numbers.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ktio/ktio.h"
#include "kttf/kttf.h"

namespace veltra {

// The columns of lines first..last cut into fields at `separator`: as many as the widest line
// has fields, at most `maxColumns`. 0 when the lines are not all there.
template <typename TLines>
std::uint32_t ColumnCount(const TLines& lines, std::uint32_t first, std::uint32_t last, char separator,
                          std::uint32_t maxColumns = UINT32_MAX) {
  // An index at the line count is already outside the lines.
  if (lines.size() == 0 || first >= lines.size() || last >= lines.size() || last < first) return 0;
  std::uint32_t width = 0;
  for (std::uint32_t i = first; i <= last; ++i) width = std::max(width, CharCount(separator, lines[i]));
  return std::min(width + 1, maxColumns);
}

// The next field of `rest`, cut at `separator`, and `rest` the text after it. Without a
// separator with something around it, the rest is the field and stays the rest, so a short
// line repeats its last field.
inline std::string_view CutField(std::string_view& rest, char separator) {
  const auto p = rest.find(separator);
  if (p == std::string_view::npos || rest.size() <= 1) return rest;
  const std::string_view field = rest.substr(0, p);
  rest.remove_prefix(p + 1);
  return field;
}

// Calls field(c, text) for the first `width` fields of the line, cut at `separator` (CutField).
template <typename F>
void CutFields(std::string_view line, char separator, std::uint32_t width, F&& field) {
  for (std::uint32_t c = 0; c < width; ++c) field(c, CutField(line, separator));
}

// Lines first..last cut into fields at `separator`, as columns: columns[c][i] is field c of line
// first + i (ColumnCount columns, CutFields fields). Only the first `maxColumns` columns are
// made: a field depends only on its line and column, so they are the same, and one wide line no
// longer multiplies the fields of every other line. `lines`: an AString or TTextLines.
template <typename TLines>
void ReadColumns(const TLines& lines, std::uint32_t first, std::uint32_t last, AAString& columns, char separator,
                 std::uint32_t maxColumns = UINT32_MAX) {
  columns.clear();
  const std::uint32_t width = ColumnCount(lines, first, last, separator, maxColumns);
  if (width == 0) return;
  const std::size_t rows = last - first + 1;
  columns.assign(width, AString(rows));
  for (std::size_t r = 0; r < rows; ++r) {
    CutFields(lines[static_cast<std::uint32_t>(first + r)], separator, width,
              [&](std::uint32_t c, std::string_view field) { columns[c][r] = field; });
  }
}

// One value per text; a text that is no number gives 0. Return the number of such texts. A
// whole number must fit 32 bits (TextToDWord): a larger one is no number, not its low bits.
std::uint32_t StrsToInts(const AString& texts, ADWord& values);
std::uint32_t StrsToExts(const AString& texts, AExt& values);

// First index from `start` on whose entry equals `name`; -1 when none (or name empty).
std::int32_t IndexOfName(const AString& list, std::string_view name, std::uint32_t start);

// Entries from..to (to lowered to the last index) equal to `find` become `replacement`;
// returns how many.
std::uint32_t ReplaceInRange(AString& list, std::string_view find, std::string_view replacement, std::uint32_t from,
                             std::uint32_t to);

// The file's lines with tabs and runs of blanks made single blanks.
TTextLines LoadNormalized(const std::string& fileName);
// The first line from `line` on that holds `key`; `line` becomes that line. The value is the
// rest of the line after the key without blanks, tabs and ";". Nothing when no line holds it.
std::optional<std::string> FindKey(const TTextLines& lines, std::string_view key, std::uint32_t& line);
// A block from a whole line `header` (any letter case) to the next "*" line, searched from
// `from`; `end` is the "*" line or the line count. False when there is none.
bool FindStarBlock(const TTextLines& lines, std::string_view header, std::uint32_t from, std::uint32_t& start,
                   std::uint32_t& end);
// Whether a line is the header of such a block (`text` the header) or its end (`text` "*"), for a
// reader that looks at lines one by one.
inline bool IsStarBlockLine(std::string_view line, std::string_view text) {
  return LineMatches(line, text, true, false);
}
// Whether line i exists and starts with "#".
bool IsCommentLine(const TTextLines& lines, std::uint32_t i);
// Column c, or blank fields when the table is narrower: a missing column fails every
// conversion instead of being read past the table's end.
const AString& ColumnOrBlanks(const AAString& columns, std::uint32_t c, const AString& blanks);

}  // namespace veltra
