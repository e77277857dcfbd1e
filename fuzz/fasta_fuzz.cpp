// Any bytes through the text-file line rules and the FASTA reader, then the column operations
// and the writers; checks what must hold whatever the input. The first byte chooses how the
// rest also reaches the file reader: as it is, or gzip-compressed (at a level it chooses, and
// perhaps damaged at a place it chooses), so that decompression meets both good and bad data.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "Gzip.h"
#include "ktSeq/ktSeq.h"
#include "kttf/kttf.h"

namespace {

AString Heads(const TSeqSet& set) {
  AString heads;
  for (const auto& s : set.Seqs) heads.push_back(std::string(s.Name) + '\n' + std::string(s.RawSeq));
  return heads;
}

// The rest of the input as the file reader gets it; `exact`: whether it must read `text` back.
std::string FileBytes(std::uint8_t how, std::string_view text, bool& exact) {
  exact = true;
  if ((how & 1) == 0) {
    exact = !(text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x1f &&
              static_cast<unsigned char>(text[1]) == 0x8b);
    return std::string(text);
  }
  std::string packed = Gzipped(text, (how >> 2) % 10);
  if ((how & 2) != 0) {
    // Damaged: a byte changed or the end cut off, where the text's length says.
    exact = false;
    const std::size_t at = text.size() % packed.size();
    if ((how & 0x80) != 0) {
      packed.resize(at);
    } else {
      packed[at] = static_cast<char>(packed[at] ^ (how | 1));
    }
  }
  return packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t how = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  // Lines fed whole and fed in two pieces are the same lines.
  AString whole, pieces;
  ForEachTextLine(text, [&](std::string_view l) { whole.emplace_back(l); });
  TLineSplitter splitter;
  const std::size_t cut = text.size() / 3;
  auto add = [&](std::string_view l) { pieces.emplace_back(l); };
  if (splitter.Feed(text.substr(0, cut), add)) splitter.Feed(text.substr(cut), add);
  splitter.Finish(add);
  Check(whole == pieces);
  for (const auto& l : whole) Check(l.find('\n') == std::string::npos && l.find('\r') == std::string::npos);

  TSeqSet set;
  const std::uint32_t n = set.AddFastaText(text);
  Check(n == set.Count && set.Count == set.Seqs.size());
  for (const auto& s : set.Seqs) Check(s.Seq == UpperCaseAscii(s.RawSeq));
  // name and raw text of each record: the column work moves them, never changes them
  const AString heads = Heads(set);

  // Cut into pieces of a size the first byte chooses, the text gives the same records, and what
  // the reader finds of the residues as it reads is what a survey of the set finds.
  const TResidueQuestions all{.kind = true, .dot = true, .columns = true};
  TSeqSet inPieces;
  inPieces.SurveyWhileReading(all);
  TFastaReader reader(inPieces);
  const std::size_t piece = 1 + how % 17;
  for (std::size_t at = 0; at < text.size() && reader.Feed(text.substr(at, piece)); at += piece) {
  }
  Check(reader.Finish() == n && Heads(inPieces) == heads);
  Check(inPieces.SurveyRead(all) != nullptr);
  const TResidueSurvey asRead = SurveyResidues(inPieces, all), after = SurveyResidues(set, all);
  Check(asRead.kind.kind == after.kind.kind && asRead.kind.record == after.kind.record &&
        asRead.kind.residue == after.kind.residue && asRead.firstDot == after.firstDot);
  for (std::size_t columns = 0; columns <= set.MaxLength() + 1; ++columns) {
    Check(asRead.residueColumns->KeptOf(columns) == after.residueColumns->KeptOf(columns));
  }
  auto sameHeads = [&] { Check(Heads(set) == heads); };

  // The file reader gives the same records, or refuses damaged gzip data and adds nothing. It is
  // told FASTA: a text that starts as another alignment format is the other readers' targets'.
  bool exact = true;
  const std::string bytes = FileBytes(how, text, exact);
  TSeqSet fromFile;
  fromFile.AddSeq("kept", "", "");
  try {
    const std::uint32_t read = fromFile.LoadFasta(
        FuzzInputFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), TAlignFormat::Fasta);
    Check(read + 1 == fromFile.Count && fromFile.Count == fromFile.Seqs.size());
    AString got = Heads(fromFile);
    got.erase(got.begin());
    if (exact) Check(got == heads);
  } catch (const EInOutError&) {
    Check(!exact && fromFile.Count == 1 && fromFile.Seqs.size() == 1);
  }

  const std::uint32_t longest = set.MaxLength();
  set.RemoveGapOnlyColumns();
  Check(set.MaxLength() <= longest);
  sameHeads();
  std::size_t written = 0;
  set.WriteNexus([&](std::string_view piece) { written += piece.size(); });
  // Names quoted where NEXUS needs it: never shorter than plain.
  std::size_t quoted = 0;
  set.WriteNexus([&](std::string_view piece) { quoted += piece.size(); }, true);
  Check(quoted >= written);
  const std::uint32_t padded = set.MaxLength();
  for (const auto& s : set.Seqs) Check(s.Seq.empty() || s.Seq.size() == padded);
  sameHeads();
  set.WriteFasta([&](std::string_view piece) { written += piece.size(); });
  return 0;
}
