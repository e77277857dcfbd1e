/*
 * Tells alignment formats apart by one line of text and gives the format readers their shared
 * helpers. Trimmed and Words return views into the caller's text, so that text must outlive them.
 * Readers gather residues by name in a TRows, whose index maps a name to its position in two
 * parallel vectors, and AddTo passes the finished rows to the set.
 */
#include "AlignFormat.h"

#include <algorithm>

#include "AlignReaders.h"

const std::vector<std::string>& AlignFormatNames() {
  static const std::vector<std::string> names = {"auto", "fasta", "clustal", "stockholm", "phylip", "nexus"};
  return names;
}

std::optional<TAlignFormat> AlignFormatOfName(std::string_view name) {
  const auto& names = AlignFormatNames();
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  // The position in the list becomes the enumerator, so both orders must agree: "clustal" is at 2,
  // as Clustal is.
  return static_cast<TAlignFormat>(it - names.begin());
}

TAlignFormat SniffAlignFormat(std::string_view line) {
  // Tested first and anywhere in the line, so "CLUSTAL >x" counts as FASTA.
  if (line.find('>') != std::string_view::npos) return TAlignFormat::Fasta;
  const std::string_view head = align::Trimmed(line);
  if (head.starts_with("CLUSTAL")) return TAlignFormat::Clustal;
  if (head.starts_with("# STOCKHOLM")) return TAlignFormat::Stockholm;
  // "#NEXUS" as a word of its own: a comment may follow on the line.
  if (UpperCaseAscii(head.substr(0, 6)) == "#NEXUS" &&
      (head.size() == 6 || align::IsBlank(head[6]) || head[6] == '[')) {
    return TAlignFormat::Nexus;
  }
  const auto words = align::Words(head);
  // "5 120" is PHYLIP; "5 120 I" has three words and falls through to FASTA.
  if (words.size() == 2 && align::WholeNumber(words[0]) && align::WholeNumber(words[1])) return TAlignFormat::Phylip;
  return TAlignFormat::Fasta;
}

const char* const kAlignmentFileFilter =
    "All alignment files (*.fas *.fasta *.fa *.aln *.sto *.stk *.phy *.phylip *.nex *.nexus *.nxs *.gz);;"
    "FASTA files (*.fas *.fasta *.fa *.fas.gz *.fasta.gz *.fa.gz);;Clustal files (*.aln);;Stockholm files (*.sto "
    "*.stk);;"
    "PHYLIP files (*.phy *.phylip);;NEXUS files (*.nex *.nexus *.nxs);;All files (*)";

namespace align {

EInOutError FormatError(const std::string& inputName, std::uint64_t line, const std::string& what) {
  return EInOutError("Cannot read " + inputName + ": line " + std::to_string(line) + ": " + what);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsBlankLine(std::string_view line) { return std::all_of(line.begin(), line.end(), IsBlank); }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Blanks at the line's end leave start equal to i, which must not add an empty word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string WithoutBlanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    if (!IsBlank(c)) out += c;
  }
  return out;
}

std::optional<std::uint64_t> WholeNumber(std::string_view s) {
  // Eighteen digits stay below 10^18, so n cannot overflow 64 bits; leading zeros count towards
  // the limit.
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

std::string Quoted(std::string_view name) {
  std::string quoted(1, '"');
  quoted.append(name);
  quoted += '"';
  return quoted;
}

// The reference holds only until the next row is added, since growing the vector may move the
// strings.
std::string& TRows::Of(std::string_view name) {
  if (std::string* row = Find(name)) return *row;
  return Add(name);
}

std::string* TRows::Find(std::string_view name) {
  const auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &rows_[it->second];
}

std::string& TRows::Add(std::string_view name) {
  // Runs before names_ grows, so its size is the new row's position. A name already taken keeps
  // its first position, and Find goes on returning the earlier row.
  index_.try_emplace(std::string(name), names_.size());
  names_.emplace_back(name);
  return rows_.emplace_back();
}

void TRows::AddTo(TSeqSet& set, char gap) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    std::string seq = rows_[i];
    // Must precede upper-casing: a gap of 'x' would otherwise have become 'X' and be missed.
    if (gap != 0) std::replace(seq.begin(), seq.end(), gap, TSeq::GapChar[0]);
    UpperCaseAsciiInPlace(seq.data(), seq.size());
    // The set gets the row as read beside the converted copy.
    set.AddSeq(names_[i], rows_[i], seq);
  }
}

}  // namespace align
