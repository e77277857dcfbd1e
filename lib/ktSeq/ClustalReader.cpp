// Clustal: a header line starting "CLUSTAL", then blocks separated by blank lines. A block holds
// one line per sequence, in the same order in every block: the name, its residues and perhaps a
// running count; a line starting with a blank is the conservation line under a block and is
// ignored. Every row of a block must hold as many columns as the block's first row.
#include "AlignReaders.h"

namespace {

class TClustalReader : public align::TRowsReader {
 public:
  using TRowsReader::TRowsReader;

  void Line(std::string_view line, std::uint64_t number) override {
    if (!headerSeen_) {
      if (!align::Trimmed(line).starts_with("CLUSTAL"))
        throw Error(number, "expected the header line starting CLUSTAL");
      headerSeen_ = true;
      return;
    }
    if (align::IsBlankLine(line)) {
      EndBlock(number);
      return;
    }
    if (align::IsBlank(line[0])) return;  // the conservation line
    const auto words = align::Words(line);
    if (words.size() > 3 || (words.size() == 3 && !align::WholeNumber(words[2]))) {
      throw Error(number, "expected a name, its residues and perhaps a count");
    }
    const std::string_view name = words[0];
    const std::string_view residues = words.size() > 1 ? words[1] : std::string_view();
    if (row_ == 0) {
      blockLine_ = number;
      width_ = residues.size();
    } else if (residues.size() != width_) {
      throw Error(number, align::Quoted(name) + " has " + std::to_string(residues.size()) +
                              " columns in this block, the block's first row " + std::to_string(width_));
    }
    if (firstBlock_) {
      if (rows_.Find(name)) throw Error(number, align::Quoted(name) + " appears twice in one block");
      rows_.Add(name).append(residues);
    } else if (row_ >= rows_.size()) {
      throw Error(number, "a block holds more rows than the first block's " + std::to_string(rows_.size()));
    } else if (rows_.Name(row_) != name) {
      throw Error(number, "expected " + align::Quoted(rows_.Name(row_)) + " as in the first block, found " +
                              align::Quoted(name));
    } else {
      rows_.Row(row_).append(residues);
    }
    ++row_;
  }

  void End(std::uint64_t lines) override {
    EndBlock(lines);
    rows_.AddTo(set_);
  }

 private:
  void EndBlock(std::uint64_t number) {
    if (row_ == 0) return;
    if (!firstBlock_ && row_ < rows_.size()) {
      throw Error(number, "the block of line " + std::to_string(blockLine_) + " ends without " +
                              align::Quoted(rows_.Name(row_)));
    }
    firstBlock_ = false;
    row_ = 0;
  }

  bool headerSeen_ = false;
  bool firstBlock_ = true;
  std::size_t row_ = 0;  // rows read in the current block
  std::size_t width_ = 0;
  std::uint64_t blockLine_ = 0;
};

}  // namespace

std::unique_ptr<TAlignReader> MakeClustalReader(TSeqSet& set, std::string inputName) {
  return std::make_unique<TClustalReader>(set, std::move(inputName));
}
