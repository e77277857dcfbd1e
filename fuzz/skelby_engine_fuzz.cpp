// Skelby's fast engine against the literal transcription on any alignment: the same bits in
// every value, and so for the whole-alignment scorer of its matrix against the literal window as
// long as the alignment. The first bytes choose the number of sequences, the step, the window
// length, the data type and whether the rest is taken byte for byte or as the 16 nucleotide
// characters (alignments of at most 16 characters are prepared a vector at a time); the rest,
// cut into equally long sequences, is the alignment.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "MismatchEngine.h"
#include "MismatchMatrix.h"
#include "SkelbyLiteral.h"

namespace {
bool SameBits(const ASingle& a, const ASingle& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const std::uint32_t seqs = 2 + data[0] % 4;
  const std::uint32_t step = 1 + data[1] % 40;
  const auto type = data[3] % 2 == 0 ? skelby::TSeqType::Nucleotide : skelby::TSeqType::Protein;
  std::string body(reinterpret_cast<const char*>(data + 4), size - 4);
  if (data[3] & 2) {
    constexpr std::string_view kCodes = "ACGT-NRYKMSWBDHV";
    for (char& c : body) c = kCodes[static_cast<unsigned char>(c) % kCodes.size()];
  }
  const auto columns = static_cast<std::uint32_t>(body.size() / seqs);
  if (columns == 0) return 0;
  const std::uint32_t length = 1 + data[2] % columns;
  TSeqSet set;
  for (std::uint32_t s = 0; s < seqs; ++s) set.AddSeq({}, {}, std::string_view(body).substr(s * columns, columns));

  const skelby::TScanBlock slow = skelby::literal::AnalyseWindowLength(set, step, length, type);
  const skelby::TScanBlock fast = skelby::AnalyseWindowLength(set, step, length, type, 2);
  Check(fast.Pairs.size() == slow.Pairs.size() && fast.PadCount == slow.PadCount);
  for (std::size_t p = 0; p < fast.Pairs.size(); ++p) {
    Check(SameBits(fast.Pairs[p].WithGaps, slow.Pairs[p].WithGaps));
    Check(SameBits(fast.Pairs[p].WithoutGaps, slow.Pairs[p].WithoutGaps));
  }
  Check(SameBits(fast.AvgWithGaps, slow.AvgWithGaps) && SameBits(fast.AvgWithoutGaps, slow.AvgWithoutGaps));

  const skelby::TScanBlock whole = skelby::literal::AnalyseWindowLength(set, columns, columns, type);
  const skelby::TWholeScorer scorer(set, type);
  skelby::TPairScanner scanner;
  skelby::TPair pair;
  for (std::size_t p = 0; p < whole.Pairs.size(); ++p, skelby::NextPair(pair)) {
    const skelby::TPairDistance d = scorer.Score(pair.First, pair.Second, scanner);
    Check(SameBits({d.WithGaps}, whole.Pairs[p].WithGaps) && SameBits({d.WithoutGaps}, whole.Pairs[p].WithoutGaps));
  }
  return 0;
}
