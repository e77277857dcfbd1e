// The fast engine and report against the literal transcription: the same bits in every value
// and the same bytes in every report, on random alignments rich in every kind of character.
#include <gtest/gtest.h>

#include <bit>

#include "MismatchReport.h"
#include "RandomAlignment.h"
#include "SkelbyLiteral.h"

using namespace skelby;

namespace {

struct TCase {
  std::uint32_t seqs, columns, step;
  ADWord lengths;
  TSeqType type;
};

// Lengths around the vector lanes and the stretch limits, steps below, at and above them,
// steps beyond the sequence, a window as long as the sequence.
const TCase kCases[] = {
    {2, 1, 1, {1}, TSeqType::Nucleotide},
    {3, 57, 1, {1, 2, 7, 8, 9, 15, 16, 17, 56, 57}, TSeqType::Nucleotide},
    {4, 200, 3, {8, 21, 22, 23, 24, 50, 199, 200}, TSeqType::Nucleotide},
    {5, 300, 7, {48, 49, 50, 57, 140}, TSeqType::Nucleotide},
    // Where the 24 windows a step apart that are summed side by side start to share one
    // stretch: 23 steps below the length.
    {4, 400, 3, {68, 69, 70, 71}, TSeqType::Nucleotide},
    {3, 500, 7, {160, 161, 162}, TSeqType::Nucleotide},
    {3, 500, 20, {10, 19, 20, 21, 100, 141, 499}, TSeqType::Nucleotide},
    {6, 1200, 1, {25, 200}, TSeqType::Nucleotide},
    {3, 50, 1000, {1, 49, 50}, TSeqType::Nucleotide},
    {4, 300, 2, {10, 33}, TSeqType::Protein},
};

bool SameBits(const ASingle& a, const ASingle& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  }
  return true;
}

std::string Joined(const Ttf& report) {
  std::string text;
  for (std::uint32_t i = 0; i < report.Count; ++i) text += report.Lines[i] + "\r\n";
  return text;
}

}  // namespace

TEST(FastAgainstLiteral, SameBitsInEveryValue) {
  std::uint64_t seed = 1;
  for (const TCase& c : kCases) {
    for (const TAlignmentMix& mix : {kRichMix, kRealisticMix}) {
      const TSeqSet set = RandomAlignment(c.seqs, c.columns, seed++, mix);
      for (std::uint32_t length : c.lengths) {
        SCOPED_TRACE(testing::Message() << c.seqs << " x " << c.columns << ", step " << c.step << ", length "
                                        << length);
        const TScanBlock slow = literal::AnalyseWindowLength(set, c.step, length, c.type);
        const TScanBlock fast = AnalyseWindowLength(set, c.step, length, c.type, 3);
        ASSERT_EQ(fast.Pairs.size(), slow.Pairs.size());
        EXPECT_EQ(fast.PadCount, slow.PadCount);
        EXPECT_EQ(fast.WindowCount, slow.WindowCount);
        for (std::size_t p = 0; p < fast.Pairs.size(); ++p) {
          EXPECT_TRUE(SameBits(fast.Pairs[p].WithGaps, slow.Pairs[p].WithGaps)) << "pair " << p;
          EXPECT_TRUE(SameBits(fast.Pairs[p].WithoutGaps, slow.Pairs[p].WithoutGaps)) << "pair " << p;
        }
        EXPECT_TRUE(SameBits(fast.AvgWithGaps, slow.AvgWithGaps));
        EXPECT_TRUE(SameBits(fast.AvgWithoutGaps, slow.AvgWithoutGaps));
      }
    }
  }
}

TEST(FastAgainstLiteral, ScanWindowsOfOnePair) {
  const TSeqSet set = RandomAlignment(2, 3000, 99, kRichMix);
  for (std::uint32_t step : {1u, 5u, 64u}) {
    ASingle fastWith, fastWithout, slowWith, slowWithout;
    const std::uint32_t fastPad =
        ScanWindows(set.Seqs[0].Seq, set.Seqs[1].Seq, step, 160, TSeqType::Nucleotide, fastWith, fastWithout);
    const std::uint32_t slowPad = literal::ScanWindows(std::string(set.Seqs[0].Seq), std::string(set.Seqs[1].Seq), step,
                                                       160, TSeqType::Nucleotide, slowWith, slowWithout);
    EXPECT_EQ(fastPad, slowPad);
    EXPECT_TRUE(SameBits(fastWith, slowWith)) << step;
    EXPECT_TRUE(SameBits(fastWithout, slowWithout)) << step;
  }
}

TEST(FastAgainstLiteral, SameReportBytesInSmallRunsOnManyThreads) {
  std::uint64_t seed = 100;
  for (const TCase& c : kCases) {
    const TSeqSet set = RandomAlignment(c.seqs, c.columns, seed++, kRichMix);
    const std::string expected = Joined(literal::BuildMismatchReport(set, c.step, c.lengths, c.type));
    // A few windows per tile, so that tiles meet inside every block; then runs of a few pairs
    // of one window, so that they also meet inside every row.
    for (const std::size_t budget : {std::size_t{3000}, std::size_t{40}}) {
      TReportOptions options;
      options.Threads = 3;
      options.MemoryBudget = budget;
      std::string text;
      BuildMismatchReport(set, c.step, c.lengths, c.type, options,
                          [&text](std::string_view piece) { text.append(piece); });
      EXPECT_TRUE(text == expected) << c.seqs << " x " << c.columns << ", step " << c.step << ", budget " << budget;
    }
  }
}
