/*
 * Stateless helpers for text tables: they find keys and blocks among lines, pick columns, convert
 * texts to numbers, and look up or replace names. Searches and conversions report a miss through
 * the return value, as an empty optional, false, -1 or a count of failures.
 */
#include "TableText.h"

#include "ktio/numtext.h"

namespace veltra {

TTextLines LoadNormalized(const std::string& fileName) { return TTextLines::FromFile(fileName, " \t"); }

std::optional<std::string> FindKey(const TTextLines& lines, std::string_view key, std::uint32_t& line) {
  std::uint32_t pos = 0;
  if (!lines.FindFirst(key, line, pos)) return std::nullopt;
  // pos counts from 1: a key of 4 characters found at pos 3 leaves the rest from offset 3 - 1 + 4
  // = 6.
  const std::string_view rest = lines[line].substr(pos - 1 + key.size());
  return FilterChars(true, rest, " ;\t");
}

bool FindStarBlock(const TTextLines& lines, std::string_view header, std::uint32_t from, std::uint32_t& start,
                   std::uint32_t& end) {
  // On an empty list size() - 1 would wrap round.
  if (lines.size() == 0) return false;
  // IsStarBlockLine's rule.
  lines.FindBlock(header, "*", from, lines.size() - 1, true, false, start, end);
  // The header never equals "*", so a block at line 0 ends after it: 0/0 means none.
  return start != 0 || end != 0;
}

bool IsCommentLine(const TTextLines& lines, std::uint32_t i) { return i < lines.size() && lines[i].starts_with('#'); }

// The result may refer to blanks itself, so blanks must outlive its use.
const AString& ColumnOrBlanks(const AAString& columns, std::uint32_t c, const AString& blanks) {
  return c < columns.size() ? columns[c] : blanks;
}

namespace {

template <typename T, typename Convert>
std::uint32_t ConvertAll(const AString& texts, std::vector<T>& values, Convert convert) {
  // Values keep the indices of their texts; one that fails to convert stays T{} and is counted.
  values.assign(texts.size(), T{});
  std::uint32_t failures = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (const auto v = convert(texts[i])) {
      values[i] = *v;
    } else {
      ++failures;
    }
  }
  return failures;
}

}  // namespace

std::uint32_t StrsToInts(const AString& texts, ADWord& values) { return ConvertAll(texts, values, TextToDWord); }

std::uint32_t StrsToExts(const AString& texts, AExt& values) { return ConvertAll(texts, values, TextToReal); }

std::int32_t IndexOfName(const AString& list, std::string_view name, std::uint32_t start) {
  // An empty name matches nothing, not even a blank entry.
  if (name.empty()) return -1;
  for (std::size_t i = start; i < list.size(); ++i) {
    if (list[i] == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::uint32_t ReplaceInRange(AString& list, std::string_view find, std::string_view replacement, std::uint32_t from,
                             std::uint32_t to) {
  if (list.empty() || find.empty() || from >= list.size()) return 0;
  // The range includes its end: with 5 entries, from 3 and to 10, entries 3 and 4 are examined.
  to = std::min<std::uint32_t>(to, static_cast<std::uint32_t>(list.size() - 1));
  std::uint32_t count = 0;
  for (std::uint32_t i = from; i <= to; ++i) {
    if (list[i] == find) {
      list[i] = replacement;
      ++count;
    }
  }
  return count;
}

}  // namespace veltra
