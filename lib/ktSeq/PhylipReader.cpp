// PHYLIP: a counts line (the number of sequences, then of columns), then the rows. A row starts
// with its name: up to the first blank (relaxed) or the first ten characters (strict). The
// residues follow, blanks inside them dropped: all of a sequence before the next name
// (sequential), or one line per sequence in each block, the names in the first block only
// (interleaved). Blank lines are ignored. The four readings are tried in that order, relaxed
// first, and the first whose rows give exactly the counts is taken; when none does, the message
// is that of the reading that met a second data set, else of the one that came furthest.
#include <optional>

#include "AlignReaders.h"

namespace {

struct TNumberedLine {
  std::string text;
  std::uint64_t number;
};

struct TFailure {
  std::uint64_t line;
  std::string what;
  bool secondDataSet = false;  // said before any other failure: no reading of one data set fits
};

constexpr std::size_t kStrictNameWidth = 10;

class TPhylipReader : public align::TRowsReader {
 public:
  using TRowsReader::TRowsReader;

  void Line(std::string_view line, std::uint64_t number) override {
    if (countsLine_ == 0) {
      const auto words = align::Words(line);
      const auto taxa = words.size() == 2 ? align::WholeNumber(words[0]) : std::nullopt;
      const auto columns = words.size() == 2 ? align::WholeNumber(words[1]) : std::nullopt;
      if (!taxa || !columns) {
        throw Error(number, "expected the counts line: the number of sequences, then of columns");
      }
      taxa_ = *taxa;
      columns_ = *columns;
      countsLine_ = number;
      return;
    }
    if (!align::IsBlankLine(line)) lines_.push_back({std::string(line), number});
  }

  void End(std::uint64_t lines) override {
    lastLine_ = lines;
    std::optional<TFailure> furthest;
    for (const bool strict : {false, true}) {
      for (const bool interleaved : {false, true}) {
        auto failure = interleaved ? ReadInterleaved(strict, rows_) : ReadSequential(strict, rows_);
        if (!failure) {
          rows_.AddTo(set_);
          return;
        }
        rows_ = {};
        if (!furthest || (failure->secondDataSet && !furthest->secondDataSet) ||
            (failure->line > furthest->line && !furthest->secondDataSet)) {
          furthest = std::move(failure);
        }
      }
    }
    throw Error(furthest->line, furthest->what);
  }

 private:
  // The name and the residues of a line that starts a row.
  static std::pair<std::string_view, std::string> Split(std::string_view line, bool strict) {
    if (strict) {
      const std::size_t width = std::min(line.size(), kStrictNameWidth);
      return {align::Trimmed(line.substr(0, width)), align::WithoutBlanks(line.substr(width))};
    }
    line = align::Trimmed(line);
    const std::size_t blank = std::min(line.find_first_of(" \t"), line.size());
    return {line.substr(0, blank), align::WithoutBlanks(line.substr(blank))};
  }

  std::string CountsText() const {
    return "the counts line (line " + std::to_string(countsLine_) + ") says " + std::to_string(taxa_) +
           " sequences of " + std::to_string(columns_) + " columns";
  }

  TFailure Misfit(std::uint64_t line, std::string_view name, std::size_t columns) const {
    return {line, CountsText() + ", but " + align::Quoted(name) + " has " + std::to_string(columns)};
  }

  std::optional<TFailure> TooFewRows(std::size_t rows) const {
    return TFailure{lastLine_, CountsText() + ", but the file ends after " + std::to_string(rows)};
  }

  // Rows left over from line i on, when there are any.
  std::optional<TFailure> MoreRows(std::size_t i) const {
    if (i == lines_.size()) return std::nullopt;
    const auto words = align::Words(lines_[i].text);
    if (words.size() == 2 && align::WholeNumber(words[0]) && align::WholeNumber(words[1])) {
      return TFailure{lines_[i].number, "a second data set begins here; a file is read as one alignment", true};
    }
    return TFailure{lines_[i].number, CountsText() + ", and more rows follow"};
  }

  std::optional<TFailure> ReadSequential(bool strict, align::TRows& rows) const {
    std::size_t i = 0;
    for (std::uint64_t t = 0; t < taxa_; ++t) {
      if (i == lines_.size()) return TooFewRows(t);
      const auto [name, first] = Split(lines_[i++].text, strict);
      std::string& row = rows.Add(name);
      row = first;
      while (row.size() < columns_ && i < lines_.size()) row += align::WithoutBlanks(lines_[i++].text);
      if (row.size() != columns_) return Misfit(lines_[i - 1].number, name, row.size());
    }
    return MoreRows(i);
  }

  std::optional<TFailure> ReadInterleaved(bool strict, align::TRows& rows) const {
    if (taxa_ == 0) return MoreRows(0);
    if (lines_.size() < taxa_) return TooFewRows(lines_.size());
    for (std::size_t i = 0; i < taxa_; ++i) {
      const auto [name, first] = Split(lines_[i].text, strict);
      rows.Add(name) = first;
    }
    for (std::size_t i = taxa_; i < lines_.size(); ++i) {
      std::string& row = rows.Row(i % taxa_);
      row += align::WithoutBlanks(lines_[i].text);
      if (row.size() > columns_) return Misfit(lines_[i].number, rows.Name(i % taxa_), row.size());
    }
    if (lines_.size() % taxa_ != 0) {
      return TFailure{lastLine_,
                      CountsText() + ", but the last block has " + std::to_string(lines_.size() % taxa_) + " rows"};
    }
    for (std::size_t i = 0; i < taxa_; ++i) {
      if (rows.Row(i).size() != columns_) return Misfit(lastLine_, rows.Name(i), rows.Row(i).size());
    }
    return std::nullopt;
  }

  std::uint64_t countsLine_ = 0, lastLine_ = 0;
  std::uint64_t taxa_ = 0, columns_ = 0;
  std::vector<TNumberedLine> lines_;
};

}  // namespace

std::unique_ptr<TAlignReader> MakePhylipReader(TSeqSet& set, std::string inputName) {
  return std::make_unique<TPhylipReader>(set, std::move(inputName));
}
