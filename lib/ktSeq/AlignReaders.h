#pragma once
// The readers of the alignment formats other than FASTA. Each takes the lines of one input in
// order and adds its sequences to the set only when the input has ended, so that a file that is
// not what its format says adds nothing: it is refused as "Cannot read NAME: line N: WHAT".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AlignFormat.h"
#include "ktSeq.h"
#include "ktio/IoError.h"

class TAlignReader {
 public:
  virtual ~TAlignReader() = default;
  // Line `number` (from 1) of the input; the lines before the first that is not blank are not
  // given.
  virtual void Line(std::string_view line, std::uint64_t number) = 0;
  // The input has ended after `lines` lines: adds what was read to the set.
  virtual void End(std::uint64_t lines) = 0;
};

// A reader of `format` (not FASTA) that adds to `set`; `inputName` is the input as messages
// name it.
std::unique_ptr<TAlignReader> MakeClustalReader(TSeqSet& set, std::string inputName);
std::unique_ptr<TAlignReader> MakeStockholmReader(TSeqSet& set, std::string inputName);
std::unique_ptr<TAlignReader> MakePhylipReader(TSeqSet& set, std::string inputName);
std::unique_ptr<TAlignReader> MakeNexusReader(TSeqSet& set, std::string inputName);

// What the readers share.
namespace align {

// "Cannot read NAME: line N: WHAT".
EInOutError FormatError(const std::string& inputName, std::uint64_t line, const std::string& what);

bool IsBlank(char c);
bool IsBlankLine(std::string_view line);
std::string_view Trimmed(std::string_view s);
// The words of a line, split at runs of blanks and tabs.
std::vector<std::string_view> Words(std::string_view line);
// The text without its blanks and tabs.
std::string WithoutBlanks(std::string_view s);
// A whole number of decimal digits only.
std::optional<std::uint64_t> WholeNumber(std::string_view s);
std::string Quoted(std::string_view name);  // "NAME" in quotes, for messages

// Named rows in the order their names first appear, each growing as its pieces are read.
class TRows {
 public:
  // The row of `name`, made at the end when there is none yet.
  std::string& Of(std::string_view name);
  // The row of `name` when there is one.
  std::string* Find(std::string_view name);
  std::string& Add(std::string_view name);  // a new row, also under a name already taken
  std::size_t size() const { return names_.size(); }
  const std::string& Name(std::size_t i) const { return names_[i]; }
  std::string& Row(std::size_t i) { return rows_[i]; }
  // Adds every row to the set: the sequence upper-cased, `gap` (when not 0) read as "-".
  void AddTo(TSeqSet& set, char gap = 0) const;

 private:
  std::vector<std::string> names_, rows_;
  std::unordered_map<std::string, std::size_t> index_;
};

// A reader that gathers named rows into a set: what every format's reader holds.
class TRowsReader : public TAlignReader {
 public:
  TRowsReader(TSeqSet& set, std::string inputName) : set_(set), inputName_(std::move(inputName)) {}

 protected:
  EInOutError Error(std::uint64_t line, const std::string& what) const { return FormatError(inputName_, line, what); }

  TSeqSet& set_;
  std::string inputName_;
  TRows rows_;
};

}  // namespace align
