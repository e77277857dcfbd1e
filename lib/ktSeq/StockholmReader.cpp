// Stockholm: the header "# STOCKHOLM 1.0", lines of a name and its residues (a name met again
// continues its row, as in files written in blocks), markup and comments starting "#" kept out
// of the sequences, and "//" closing the alignment. "." is a gap as "-" is. A file holds one
// alignment: a second one is refused rather than read in part.
#include "AlignReaders.h"

namespace {

class TStockholmReader : public align::TRowsReader {
 public:
  using TRowsReader::TRowsReader;

  void Line(std::string_view line, std::uint64_t number) override {
    const std::string_view text = align::Trimmed(line);
    if (!headerSeen_) {
      if (!text.starts_with("# STOCKHOLM")) throw Error(number, "expected the header line # STOCKHOLM 1.0");
      headerSeen_ = true;
      return;
    }
    if (text.empty()) return;
    if (closed_) {
      if (text.starts_with("# STOCKHOLM")) {
        throw Error(number, "a second alignment begins here; a file is read as one alignment");
      }
      throw Error(number, "expected nothing after the // that closes the alignment");
    }
    if (text == "//") {
      closed_ = true;
      closeLine_ = number;
      return;
    }
    if (text.front() == '#') return;  // #=GF, #=GS, #=GR, #=GC and comments
    const auto words = align::Words(text);
    if (words.size() != 2) throw Error(number, "expected a name and its residues");
    rows_.Of(words[0]).append(words[1]);
  }

  void End(std::uint64_t lines) override {
    if (!closed_) throw Error(lines, "the alignment ends without the closing //");
    for (std::size_t i = 1; i < rows_.size(); ++i) {
      if (rows_.Row(i).size() != rows_.Row(0).size()) {
        throw Error(closeLine_, "the alignment closes with " + align::Quoted(rows_.Name(i)) + " of " +
                                    std::to_string(rows_.Row(i).size()) + " columns, " + align::Quoted(rows_.Name(0)) +
                                    " of " + std::to_string(rows_.Row(0).size()));
      }
    }
    rows_.AddTo(set_, '.');
  }

 private:
  bool headerSeen_ = false;
  bool closed_ = false;
  std::uint64_t closeLine_ = 0;
};

}  // namespace

std::unique_ptr<TAlignReader> MakeStockholmReader(TSeqSet& set, std::string inputName) {
  return std::make_unique<TStockholmReader>(set, std::move(inputName));
}
