// The Clustal and Stockholm writers. Both give a row its name and its residues as one word each,
// so a name that is empty or holds a blank, and residues that hold one, are refused before
// anything is written, rather than written into a file that reads back otherwise. Shorter
// sequences are padded with "-" in the file only; the set stays as it is.
#include <algorithm>
#include <stdexcept>

#include "ktSeq.h"
#include "ktio/OutputFile.h"

namespace {

constexpr std::size_t kClustalColumns = 60;

bool HoldsBlank(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::size_t LongestName(const TSeqArray& seqs) {
  std::size_t longest = 0;
  for (const auto& s : seqs) longest = std::max(longest, s.Name.size());
  return longest;
}

// Name, blanks up to `width`, the residues of [from, from + n) padded with gaps, CR LF.
void Row(const TChunkSink& sink, const TSeq& s, std::size_t width, std::size_t from, std::size_t n) {
  static const std::string blanks(256, ' ');
  sink(s.Name);
  for (std::size_t pad = width - s.Name.size(); pad > 0;) {
    const std::size_t k = std::min(pad, blanks.size());
    sink(std::string_view(blanks).substr(0, k));
    pad -= k;
  }
  const std::string_view seq = from < s.Seq.size() ? s.Seq.substr(from, n) : std::string_view();
  sink(seq);
  if (seq.size() < n) sink(std::string(n - seq.size(), TSeq::GapChar[0]));
  sink("\r\n");
}

}  // namespace

void TSeqSet::CheckWordRows(const std::string& format) const {
  std::size_t i = 0;
  for (const auto& s : Seqs) {
    ++i;
    if (s.Name.empty())
      throw std::runtime_error("Sequence " + std::to_string(i) + " has no name, which " + format + " needs");
    if (HoldsBlank(s.Name)) {
      throw std::runtime_error("The name \"" + std::string(s.Name) + "\" holds a blank, which a " + format +
                               " name cannot hold");
    }
    if (HoldsBlank(s.Seq)) {
      throw std::runtime_error("The sequence of \"" + std::string(s.Name) + "\" holds a blank, which " + format +
                               " residues cannot hold");
    }
  }
  if (Count > 0 && MaxLength() == 0)
    throw std::runtime_error("The sequences hold no residues: there is no " + format + " alignment to write");
}

void TSeqSet::WriteClustal(const TChunkSink& sink) const {
  const std::size_t width = LongestName(Seqs) + 6, length = MaxLength();
  sink("CLUSTAL multiple sequence alignment\r\n\r\n");
  for (std::size_t from = 0; from < length; from += kClustalColumns) {
    sink("\r\n");
    for (const auto& s : Seqs) Row(sink, s, width, from, std::min(kClustalColumns, length - from));
  }
}

void TSeqSet::WriteStockholm(const TChunkSink& sink) const {
  const std::size_t width = LongestName(Seqs) + 1, length = MaxLength();
  sink("# STOCKHOLM 1.0\r\n");
  for (const auto& s : Seqs) Row(sink, s, width, 0, length);
  sink("//\r\n");
}

void TSeqSet::SaveClustal(const std::string& fileName) const {
  if (Count == 0) return;
  CheckWordRows("Clustal");
  WriteFileStreamed(fileName, false, [this](const TChunkSink& sink) { WriteClustal(sink); });
}

void TSeqSet::SaveStockholm(const std::string& fileName) const {
  if (Count == 0) return;
  CheckWordRows("Stockholm");
  for (const auto& s : Seqs) {
    if (s.Name.starts_with('#') || s.Name == "//") {
      throw std::runtime_error("The name \"" + std::string(s.Name) + "\" would be read as Stockholm markup");
    }
  }
  WriteFileStreamed(fileName, false, [this](const TChunkSink& sink) { WriteStockholm(sink); });
}
