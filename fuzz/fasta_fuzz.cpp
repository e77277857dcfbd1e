// Any bytes through the text-file line rules and the FASTA reader, then the column operations
// and the writers; checks what must hold whatever the input.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "ktSeq/ktSeq.h"
#include "kttf/kttf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Lines fed whole and fed in two pieces are the same lines.
  AString whole, pieces;
  ForEachTextLine(text, [&](std::string_view l) { whole.emplace_back(l); });
  TLineSplitter splitter;
  const std::size_t cut = size / 3;
  auto add = [&](std::string_view l) { pieces.emplace_back(l); };
  if (splitter.Feed(text.substr(0, cut), add)) splitter.Feed(text.substr(cut), add);
  splitter.Finish(add);
  Check(whole == pieces);
  for (const auto& l : whole) Check(l.find('\n') == std::string::npos && l.find('\r') == std::string::npos);

  TSeqSet set;
  const std::uint32_t n = set.AddFastaText(text);
  Check(n == set.Count && set.Count == set.Seqs.size());
  AString heads;  // name and raw text of each record: the column work moves them, never changes them
  for (const auto& s : set.Seqs) {
    Check(s.Seq == UpperCaseAscii(s.RawSeq));
    heads.push_back(std::string(s.Name) + '\n' + std::string(s.RawSeq));
  }
  auto sameHeads = [&] {
    std::size_t i = 0;
    for (const auto& s : set.Seqs) Check(heads[i++] == std::string(s.Name) + '\n' + std::string(s.RawSeq));
  };

  const std::uint32_t longest = set.MaxLength();
  set.RemoveGapOnlyColumns();
  Check(set.MaxLength() <= longest);
  sameHeads();
  std::size_t bytes = 0;
  set.WriteNexus([&](std::string_view piece) { bytes += piece.size(); });
  for (const auto& s : set.Seqs) Check(s.Seq.empty() || s.Seq.size() == set.MaxLength());
  sameHeads();
  set.WriteFasta([&](std::string_view piece) { bytes += piece.size(); });
  return 0;
}
