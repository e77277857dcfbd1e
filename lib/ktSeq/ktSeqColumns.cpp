// TSeqSet as an alignment: length, padding, column deletion and the two writers.
#include <algorithm>

#include "ktSeq.h"
#include "ktio/ktfile.h"

std::uint32_t TSeqSet::MaxLength() const {
  std::size_t longest = 0;
  for (const auto& s : Seqs) longest = std::max(longest, s.Seq.size());
  return static_cast<std::uint32_t>(longest);
}

void TSeqSet::PadToMaxLength() {
  if (Count == 0) return;
  const std::uint32_t length = MaxLength();
  for (auto& s : Seqs) {
    if (!s.Seq.empty() && s.Seq.size() < length) s.Seq.append(length - s.Seq.size(), '-');
  }
}

AString TSeqSet::GetSequences() const {
  AString out;
  out.reserve(Seqs.size());
  for (const auto& s : Seqs) out.push_back(s.Seq);
  return out;
}

void TSeqSet::DeleteColumns(std::uint32_t pos, std::int32_t n) {
  if (pos == 0 || n <= 0) return;
  for (auto& s : Seqs) {
    if (s.Seq.size() >= pos) s.Seq.erase(pos - 1, static_cast<std::size_t>(n));
  }
}

// A column goes when every sequence long enough to reach it holds "-" or "~" there (a shorter
// sequence counts as a gap). The columns to keep are found in one pass, then each sequence is
// rebuilt once.
void TSeqSet::RemoveGapOnlyColumns() {
  if (Count == 0) return;
  const TSeq& first = Seqs.front();
  const std::string gapList = first.AltGapChar + first.GapChar;
  std::array<bool, 256> isGap{};
  for (char c : gapList) isGap[static_cast<unsigned char>(c)] = true;

  const std::uint32_t length = MaxLength();
  std::vector<char> keep(length, 0);
  for (const auto& s : Seqs) {
    const std::size_t n = s.Seq.size();
    for (std::size_t i = 0; i < n; ++i) keep[i] |= static_cast<char>(!isGap[static_cast<unsigned char>(s.Seq[i])]);
  }
  if (std::all_of(keep.begin(), keep.end(), [](char k) { return k != 0; })) return;
  for (auto& s : Seqs) {
    std::string kept;
    kept.reserve(s.Seq.size());
    for (std::size_t i = 0; i < s.Seq.size(); ++i) {
      if (keep[i]) kept.push_back(s.Seq[i]);
    }
    s.Seq = std::move(kept);
  }
}

std::string TSeqSet::FastaText() const {
  std::size_t size = 0;
  for (const auto& s : Seqs) size += s.Name.size() + s.Seq.size() + 5;
  std::string out;
  out.reserve(size);
  for (const auto& s : Seqs) {
    out += '>';
    out += s.Name;
    out += "\r\n";
    out += s.Seq;
    out += "\r\n";
  }
  return out;
}

void TSeqSet::SaveFasta(const std::string& fileName, bool append) const {
  if (Count == 0) return;
  if (append && !CanOpenForReading(fileName)) append = false;
  const int code = WriteWholeFile(fileName, FastaText(), append);
  if (code != 0) throw EInOutError(WriteFailureText(fileName, code), code);
}

std::string TSeqSet::NexusText() {
  const std::uint32_t length = MaxLength();
  PadToMaxLength();
  std::size_t size = 256;
  for (const auto& s : Seqs) size += 2 * s.Name.size() + s.Seq.size() + 5;
  std::string out;
  out.reserve(size);
  auto line = [&out](std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    out += a;
    out += b;
    out += c;
    out += "\r\n";
  };
  line("#NEXUS");
  line("BEGIN TAXA;");
  line("DIMENSIONS NTAX=", IntStr(Count), ";");
  line("TAXLABELS");
  for (const auto& s : Seqs) line(s.Name);
  line(";");
  line("END;");
  line("");
  line("BEGIN CHARACTERS;");
  line("DIMENSIONS NCHAR=", IntStr(length), ";");
  line(SeqType == 3 ? "FORMAT DATATYPE=PROTEIN MISSING=? GAP=-;" : "FORMAT DATATYPE=DNA MISSING=? GAP=-;");
  line("MATRIX");
  for (const auto& s : Seqs) line(s.Name, "\t", s.Seq);
  line(";");
  line("END;");
  return out;
}

// An empty set writes nothing, as the FASTA writer does.
void TSeqSet::SaveNexus(const std::string& fileName) {
  if (Count == 0) return;
  const int code = WriteWholeFile(fileName, NexusText(), false);
  if (code != 0) throw EInOutError(WriteFailureText(fileName, code), code);
}
