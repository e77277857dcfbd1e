/*
 * Scores aligned sequences pair by pair over sliding windows and lays the results out as
 * tab-separated text. BuildMismatchReport takes each window length in turn: AnalyseWindowLength
 * runs ScanWindows on every pair and averages the pairs, then FormatScanBlock appends the block to
 * the one report. Sums are kept in float and added in a fixed order, with only the divisions in
 * long double, so reordering the additions can change the last bits of a result.
 */
#include "SkelbyLiteral.h"

namespace skelby::literal {

namespace {
// A 32-bit value divided as the original evaluated it: in extended precision, then stored.
float Divide(float sum, std::uint64_t divisor) {
  return static_cast<float>(static_cast<long double>(sum) / static_cast<long double>(divisor));
}
}  // namespace

// Both sequences must be equally long, since only a's length is measured; length must not exceed
// it, or n - length wraps, and step must not be zero. The strings come by value so that padding
// them leaves the caller's alone.
std::uint32_t ScanWindows(std::string a, std::string b, std::uint32_t step, std::uint32_t length, TSeqType type,
                          ASingle& withGaps, ASingle& withoutGaps) {
  const auto n = static_cast<std::uint32_t>(a.size());
  const std::uint32_t whole = (n - length) / step;
  const std::uint32_t rest = (n - length) % step;
  std::uint32_t padCount = 0;
  std::uint32_t windows = whole + 1;
  if (rest > 0) {
    // With n = 10, length 4 and step 4, whole is 1 and rest 2: 2 * 4 + 4 - 10 = 2 gaps make room
    // for a third window at offset 8. The product is taken in 64 bits because it can pass 2^32.
    padCount = static_cast<std::uint32_t>((std::uint64_t{whole} + 1) * step + length - n);
    a.append(padCount, kGap);
    b.append(padCount, kGap);
    windows = whole + 2;
  }
  withGaps.assign(windows, 0.0f);
  withoutGaps.assign(windows, 0.0f);
  for (std::uint32_t w = 0; w < windows; ++w) {
    float total = 0;
    float gapFree = 0;
    std::uint32_t counted = 0;
    for (std::uint32_t k = 1; k <= length; ++k) {
      const std::size_t at = std::size_t{w} * step + k - 1;
      const char ca = a[at];
      const char cb = b[at];
      const float m =
          type == TSeqType::Nucleotide ? CompareNucleotides(ca, cb) : (CompareResidues(ca, cb) ? 1.0f : 0.0f);
      total = total + m;
      // The gap-free score has its own divisor, counted anew in each window; the other score is
      // divided by the full length.
      if (ca != kGap && cb != kGap) {
        gapFree = gapFree + m;
        ++counted;
      }
    }
    withGaps[w] = Divide(total, length);
    // A window without a gap-free position, such as one lying wholly in the padding, scores 0
    // instead of dividing 0 by 0.
    withoutGaps[w] = counted == 0 ? 0.0f : Divide(gapFree, counted);
  }
  return padCount;
}

TScanBlock AnalyseWindowLength(const TSeqSet& set, std::uint32_t step, std::uint32_t length, TSeqType type) {
  TScanBlock block;
  block.WindowLength = length;
  block.SequenceLength = static_cast<std::uint32_t>(set.Seqs[0].Seq.size());
  // Pairs come in the order 0-1, 0-2, 1-2, 0-3, which the report's columns follow. At least two
  // sequences are needed, as Pairs[0] is read below.
  for (std::uint32_t j = 1; j < set.Count; ++j) {
    for (std::uint32_t i = 0; i < j; ++i) {
      TPairScan pair;
      pair.First = i;
      pair.Second = j;
      const std::uint32_t pad = literal::ScanWindows(std::string(set.Seqs[i].Seq), std::string(set.Seqs[j].Seq), step,
                                                     length, type, pair.WithGaps, pair.WithoutGaps);
      if (block.Pairs.empty()) block.PadCount = pad;
      block.Pairs.push_back(std::move(pair));
    }
  }
  block.WindowCount = static_cast<std::uint32_t>(block.Pairs[0].WithGaps.size());
  // FormatScanBlock tests this same condition before reading the averages, which stay empty for a
  // single pair.
  if (set.Count >= 3) {
    const std::uint64_t pairCount = std::uint64_t{set.Count} * (set.Count - 1) / 2;
    for (std::uint32_t w = 0; w < block.WindowCount; ++w) {
      float withGaps = block.Pairs[0].WithGaps[w];
      float withoutGaps = block.Pairs[0].WithoutGaps[w];
      for (std::size_t p = 1; p < block.Pairs.size(); ++p) {
        withGaps = withGaps + block.Pairs[p].WithGaps[w];
        withoutGaps = withoutGaps + block.Pairs[p].WithoutGaps[w];
      }
      block.AvgWithGaps.push_back(Divide(withGaps, pairCount));
      block.AvgWithoutGaps.push_back(Divide(withoutGaps, pairCount));
    }
  }
  return block;
}

void FormatScanBlock(const TScanBlock& block, std::uint32_t step, TSeqType type, const TSeqSet& set, Ttf& report) {
  const std::uint32_t windows = block.WindowCount;
  const std::uint32_t top = report.Count;
  report.AddLines(static_cast<std::int32_t>(windows + 3));
  report.Lines[top] = std::string(type == TSeqType::Nucleotide ? "DNA" : "Protein") +
                      ". Windows= " + IntStr(block.WindowLength) + " SeqLength= " + IntStr(block.SequenceLength) + ".";
  std::string labels;
  std::string titles = "StartPos";
  for (const TPairScan& pair : block.Pairs) {
    const std::string label = std::string(set.Seqs[pair.First].Name) + "/" + std::string(set.Seqs[pair.Second].Name);
    labels += "\t" + label + "\t" + label;
    titles += "\tS+Gaps\tS-Gaps";
  }
  if (set.Count >= 3) {
    labels += "\tAvg\tAvg";
    titles += "\tS+Gaps\tS-Gaps";
  }
  report.Lines[top + 1] = labels;
  report.Lines[top + 2] = titles;
  for (std::uint32_t w = 0; w < windows; ++w) {
    // Start positions count from 1: with step 4 the third window is 9, or 9*[2] if it is the last
    // and took 2 padding gaps.
    std::string row = IntStr(w * step + 1);
    if (w == windows - 1 && block.PadCount > 0) row += "*[" + IntStr(block.PadCount) + "]";
    auto cells = [&row](float withGaps, float withoutGaps) {
      row += '\t';
      row += FloatStr(withGaps);
      row += '\t';
      row += FloatStr(withoutGaps);
    };
    for (const TPairScan& pair : block.Pairs) cells(pair.WithGaps[w], pair.WithoutGaps[w]);
    if (set.Count >= 3) cells(block.AvgWithGaps[w], block.AvgWithoutGaps[w]);
    report.Lines[top + 3 + w] = row;
  }
}

Ttf BuildMismatchReport(const TSeqSet& set, std::uint32_t step, const ADWord& lengths, TSeqType type) {
  Ttf report;
  for (std::uint32_t length : lengths)
    FormatScanBlock(literal::AnalyseWindowLength(set, step, length, type), step, type, set, report);
  return report;
}

}  // namespace skelby::literal
