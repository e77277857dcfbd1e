#include "ScoreFile.h"

#include <algorithm>

#include "TableText.h"
#include "ktio/numtext.h"
#include "ktui/TUiHost.h"

namespace veltra {

namespace {

// The steps of the reader; each returns the message that ends it, or nothing.
class TScoreReader {
 public:
  TScoreReader(const TTextLines& tf, TConserved& data) : tf_(tf), d_(data) {}

  std::optional<std::string> Read() {
    std::uint32_t start = 0;
    if (!FindStarBlock(tf_, "[SCORES]", 0, start, end_)) return "No [SCORES] block found!";
    std::uint32_t line = start;
    const auto names = FindKey(tf_, "ScoreNames =", line);
    if (!names) return "ScoreNames definition not found";
    SplitByChar(*names, ',', d_.ScoreNames);
    d_.NScores = static_cast<std::int32_t>(d_.ScoreNames.size());
    if (d_.NScores == 0) return "Cannot find any score names!";
    const auto statCount = FindKey(tf_, "NSummaryStats =", line);
    if (!statCount) return "NSummaryStats definition not found";
    const auto rows = TextToInt64(*statCount);
    // A negative row count is no count at all.
    if (!rows || *rows < 0) return "Cannot interpret NSummaryStats as value: " + *statCount;
    if (auto failure = ReadStats(line, static_cast<std::uint64_t>(*rows))) return failure;
    if (auto failure = ReadTable(line)) return failure;
    const std::int32_t thresh = IndexOfName(d_.StatNames, "Thresh", 0);
    if (thresh < 0) return "Could not identify Thresh cutoff values";
    d_.Thresholds = d_.Stats[static_cast<std::size_t>(thresh)];
    return std::nullopt;
  }

 private:
  // `line` is left at the "[[STATS]]" line, or at the comment line after it.
  std::optional<std::string> ReadStats(std::uint32_t& line, std::uint64_t rows) {
    if (!FindKey(tf_, "[[STATS]]", line)) return "[[STATS]] subblock not found";
    if (IsCommentLine(tf_, line + 1)) ++line;
    // Rows that would lie past the last line are refused before anything is sized, so a huge
    // count neither reads past the lines nor allocates for rows that cannot exist.
    if (rows > tf_.size() - 1 - line) return "Cannot interpret [[STATS]] section";
    const auto nScores = static_cast<std::size_t>(d_.NScores);
    d_.StatNames.resize(rows);
    d_.Stats.resize(rows);
    for (auto& row : d_.Stats) row.resize(nScores);
    for (std::uint32_t i = 1; i <= rows; ++i) {
      if (IsCommentLine(tf_, line + i)) continue;
      AString fields;
      SplitByChar(tf_[line + i], ' ', fields);
      if (fields.size() != nScores + 1) return "Cannot interpret [[STATS]] section";
      d_.StatNames[i - 1] = fields[0];
      for (std::size_t j = 1; j <= nScores; ++j) {
        const auto v = TextToReal(fields[j]);
        d_.Stats[i - 1][j - 1] = v.value_or(0);
        if (!v) return "Cannot interpret value in [[STATS]] section: " + fields[j];
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> ReadTable(std::uint32_t line) {
    if (!FindKey(tf_, "[[TABLE]]", line)) return "[[TABLE]] subblock not found";
    const std::uint32_t first = line + (IsCommentLine(tf_, line + 1) ? 2 : 1);
    if (first >= end_) return "Nothing to read in [[TABLE]]!";
    AAString columns;
    ReadColumns(tf_, first, end_ - 1, columns, ' ', static_cast<std::uint32_t>(d_.NScores) + 2);
    const std::int32_t ml = IndexOfName(d_.ScoreNames, "ML", 0);
    // An "ML" column the table lacks has nothing to replace; its scores fail below.
    if (ml >= 0 && static_cast<std::size_t>(ml) + 2 < columns.size()) {
      ReplaceInRange(columns[static_cast<std::size_t>(ml) + 2], "N/A", "-1", 0, end_ - first - 1);
    }
    const AString blanks(end_ - first);
    const std::uint32_t windowFailures = StrsToInts(ColumnOrBlanks(columns, 0, blanks), d_.WinStart) +
                                         StrsToInts(ColumnOrBlanks(columns, 1, blanks), d_.WinEnd);
    if (windowFailures != 0) return "Could not convert all values in scores [[TABLE]] (1)";
    d_.Scores.resize(static_cast<std::size_t>(d_.NScores));
    std::uint32_t scoreFailures = 0;
    for (std::uint32_t k = 0; k < d_.Scores.size(); ++k) {
      scoreFailures += StrsToExts(ColumnOrBlanks(columns, k + 2, blanks), d_.Scores[k]);
    }
    if (scoreFailures != 0) return "Could not convert all values in scores [[TABLE]] (2)";
    return std::nullopt;
  }

  const TTextLines& tf_;
  TConserved& d_;
  std::uint32_t end_ = 0;
};

}  // namespace

void ReadScoreFile(const std::string& fileName, TConserved& data, TUiHost& host) {
  const TTextLines tf = LoadNormalized(fileName);
  if (const auto failure = TScoreReader(tf, data).Read()) host.ShowMessage(*failure);
}

}  // namespace veltra
