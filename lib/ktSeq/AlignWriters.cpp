// The Clustal and Stockholm writers. Both give a row its name and its residues as one word each;
// what cannot be written so is said by AlignmentRefusal (the set) and NameRefusal (the names)
// before anything is written, rather than written into a file that reads back otherwise.
// Shorter sequences are padded with "-" in the file only; the set stays as it is.
#include <algorithm>

#include "ktSeq.h"

namespace {

constexpr std::size_t kClustalColumns = 60;

bool HoldsBlank(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// The name each record is written under.
std::vector<std::string_view> WrittenNames(const TSeqSet& set, std::span<const std::string> names) {
  if (names.empty()) return NamesOf(set);
  return {names.begin(), names.end()};
}

std::size_t LongestName(const std::vector<std::string_view>& names) {
  std::size_t longest = 0;
  for (const auto& n : names) longest = std::max(longest, n.size());
  return longest;
}

// The name, blanks up to `width`, the written columns [from, from + n) padded with gaps, CR LF.
void Row(TAlignOut& out, std::string_view name, std::string_view seq, std::size_t width,
         const TColumnSelection& columns, std::size_t from, std::size_t n) {
  static const std::string blanks(256, ' ');
  out.Put(name);
  for (std::size_t pad = width - name.size(); pad > 0;) {
    const std::size_t k = std::min(pad, blanks.size());
    out.Put(std::string_view(blanks).substr(0, k));
    pad -= k;
  }
  columns.Put(out, seq, from, n);
  out.Put("\r\n");
}

}  // namespace

std::string TSeqSet::AlignmentRefusal(bool stockholm, std::span<const std::string> names,
                                      const TColumnSelection* columns) const {
  const std::string format = stockholm ? "Stockholm" : "Clustal";
  for (const auto& s : Seqs) {
    if (HoldsBlank(s.Seq)) {
      return "The sequence of \"" + std::string(s.Name) + "\" holds a blank, which " + format + " residues cannot hold";
    }
  }
  if (Count > 0 && (columns != nullptr ? columns->Length() : MaxLength()) == 0)
    return "The sequences hold no residues: there is no " + format + " alignment to write";
  if (stockholm) {
    for (const auto& name : WrittenNames(*this, names)) {
      if (name.starts_with('#') || name == "//") {
        return "The name \"" + std::string(name) + "\" would be read as Stockholm markup";
      }
    }
  }
  return {};
}

void TSeqSet::WriteClustal(const TChunkSink& sink, std::span<const std::string> names,
                           const TColumnSelection* columns) const {
  const auto written = WrittenNames(*this, names);
  const TColumnSelection kept = WrittenColumns(columns);
  const std::size_t width = LongestName(written) + 6, length = kept.Length();
  TAlignOut out(sink);
  out.Put("CLUSTAL multiple sequence alignment\r\n\r\n");
  for (std::size_t from = 0; from < length; from += kClustalColumns) {
    out.Put("\r\n");
    for (std::size_t i = 0; i < Count; ++i) {
      Row(out, written[i], Seqs[i].Seq, width, kept, from, std::min(kClustalColumns, length - from));
    }
  }
  out.Flush();
}

void TSeqSet::WriteStockholm(const TChunkSink& sink, std::span<const std::string> names,
                             const TColumnSelection* columns) const {
  const auto written = WrittenNames(*this, names);
  const TColumnSelection kept = WrittenColumns(columns);
  const std::size_t width = LongestName(written) + 1;
  TAlignOut out(sink);
  out.Put("# STOCKHOLM 1.0\r\n");
  for (std::size_t i = 0; i < Count; ++i) Row(out, written[i], Seqs[i].Seq, width, kept, 0, kept.Length());
  out.Put("//\r\n");
  out.Flush();
}
