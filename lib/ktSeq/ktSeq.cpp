#include "ktSeq.h"

#include "ktio/ktfile.h"
#include "kttf/kttf.h"

const std::array<TIupacBase, 15> IupacBases = {{
    {'A', "A", 1, 'T'},
    {'C', "C", 1, 'G'},
    {'G', "G", 1, 'C'},
    {'T', "T", 1, 'A'},
    {'Y', "CT", 2, 'R'},
    {'R', "AG", 2, 'Y'},
    {'K', "GT", 2, 'M'},
    {'M', "AC", 2, 'K'},
    {'S', "CG", 2, 'S'},
    {'W', "AT", 2, 'W'},
    {'B', "CGT", 3, 'V'},
    {'D', "AGT", 3, 'H'},
    {'H', "ACT", 3, 'D'},
    {'V', "ACG", 3, 'B'},
    {'N', "ACGT", 4, 'N'},
}};

const std::array<Taa, 24> AminoAcids = {{
    {"Alanine", "Ala", 'A', "GCN", "GCN", "", 4},    {"Asparagine/Aspartate", "Asx", 'B', "RAY", "RAY", "", 4},
    {"Cysteine", "Cys", 'C', "TGY", "TGY", "", 2},   {"Aspartate", "Asp", 'D', "GAY", "GAY", "", 2},
    {"Glutamate", "Glu", 'E', "GAR", "GAR", "", 2},  {"Phenylalanine", "Phe", 'F', "TTY", "TTY", "", 2},
    {"Glycine", "Gly", 'G', "GGN", "GGN", "", 4},    {"Histidine", "His", 'H', "CAY", "CAY", "", 2},
    {"Isoleucine", "Ile", 'I', "ATH", "ATH", "", 3}, {"Lysine", "Lys", 'K', "AAR", "AAR", "", 2},
    {"Leucine", "Leu", 'L', "YTN", "CTN", "TTR", 6}, {"Methionine", "Met", 'M', "ATG", "ATG", "", 1},
    {"Asparagine", "Asn", 'N', "AAY", "AAY", "", 2}, {"Proline", "Pro", 'P', "CCN", "CCN", "", 4},
    {"Glutamine", "Gln", 'Q', "CAR", "CAR", "", 2},  {"Arginine", "Arg", 'R', "MGN", "CGN", "AGR", 6},
    {"Serine", "Ser", 'S', "WSN", "TCN", "AGY", 6},  {"Threonine", "Thr", 'T', "ACN", "ACN", "", 4},
    {"Valine", "Val", 'V', "GTN", "GTN", "", 4},     {"Tryptophan", "Trp", 'W', "TGG", "TGG", "", 1},
    {"Tyrosine", "Tyr", 'Y', "TAY", "TAY", "", 2},   {"Glutamine/Glutamate", "Glx", 'Z', "SAR", "SAR", "", 4},
    {"STOP", "STP", '*', "TRR", "TAR", "TRA", 3},    {"Any Amino Acid", "Any", 'X', "NNN", "NNN", "", 64},
}};

const Taa UnknownAminoAcid = {"Unknown Amino Acid", "???", '?', "XXX", "XXX", "", 64};

std::string IupacBasesOf(char code) {
  for (const auto& row : IupacBases) {
    if (row.Code == code) return row.Bases;
  }
  return "?";
}

std::string StripChars(std::string_view s, std::string_view chars) { return FilterChars(true, s, chars); }

// ---- TSeq ----

bool TSeq::IsGapChar(char c) const {
  return (!AltGapChar.empty() && c == AltGapChar[0]) || (!GapChar.empty() && c == GapChar[0]);
}

std::string TSeq::Ungapped() const { return FilterChars(true, Seq, GapChar + AltGapChar); }

std::int32_t TSeq::UngappedLength(std::uint32_t n) const {
  if (n > Seq.size()) return -1;
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < n; ++i) count += !IsGapChar(Seq[i]);
  return count;
}

ADWord TSeq::GaplessPositions() const {
  ADWord positions(Seq.size());
  std::uint32_t counter = 0;
  for (std::size_t i = 0; i < Seq.size(); ++i) {
    counter += !IsGapChar(Seq[i]);
    positions[i] = counter;
  }
  return positions;
}

// ---- TSeqSet: reading ----

// Every line holding ">" starts a record named by what follows its first ">"; the other lines
// after a header are its body. Fed line by line, this gives what searching the whole file for
// header lines gives, in one pass.
class TFastaBuilder {
 public:
  explicit TFastaBuilder(TSeqSet& set) : set_(set) {}

  void operator()(std::string_view line) {
    if (const auto gt = line.find('>'); gt != std::string_view::npos) {
      std::size_t expected = 0;  // aligned records tend to share a length: grow once
      if (current_ != nullptr) {
        EndRecord();
        expected = current_->RawSeq.size();
      }
      current_ = &set_.Seqs.emplace_back();
      current_->Name.assign(line.substr(gt + 1));
      current_->RawSeq.reserve(expected);
      ++added_;
    } else if (current_ != nullptr) {
      current_->RawSeq.append(line);
    }
  }

  std::uint32_t Finish() {
    if (current_ != nullptr) EndRecord();
    set_.Count = static_cast<std::uint32_t>(set_.Seqs.size());
    return added_;
  }

 private:
  void EndRecord() { current_->Seq = UpperCaseAscii(current_->RawSeq); }

  TSeqSet& set_;
  TSeq* current_ = nullptr;
  std::uint32_t added_ = 0;
};

std::uint32_t TSeqSet::LoadFasta(const std::string& fileName) {
  if (!Ttf::CanOpen(fileName)) return 0;
  TFastaBuilder builder(*this);
  ForEachFileLine(fileName, builder);
  return builder.Finish();
}

std::uint32_t TSeqSet::AddFastaText(std::string_view text) {
  TFastaBuilder builder(*this);
  ForEachTextLine(text, builder);
  return builder.Finish();
}

AADWord TSeqSet::GaplessPositionTable() const {
  AADWord table;
  table.reserve(Seqs.size());
  for (const auto& s : Seqs) table.push_back(s.GaplessPositions());
  return table;
}
