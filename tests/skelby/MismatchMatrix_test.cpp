// The whole-alignment matrix: its values against the report's window as long as the alignment
// and the literal form, the gap modes, the formats and their shards, the order of the heatmap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>

#include "MatrixHeatmap.h"
#include "MismatchMatrix.h"
#include "RandomAlignment.h"
#include "SkelbyFixtures.h"
#include "SkelbyLiteral.h"

namespace skelby {
namespace {

// Runs the matrix builder and returns its output as one string, so tests can compare exact bytes.
// An empty name list means the names stored in the set; otherwise the caller's list is passed on
// unchanged.
std::string Matrix(const TSeqSet& set, TSeqType type, TMatrixOptions options, std::vector<std::string> names = {}) {
  if (names.empty()) {
    for (const TSeq& seq : set.Seqs) names.emplace_back(seq.Name);
  }
  std::string text;
  // The text arrives in pieces, and appending them in the order received makes the result
  // independent of where the builder cuts them.
  BuildMismatchMatrix(set, type, names, options, [&text](std::string_view piece) { text += piece; });
  return text;
}

// Scores every pair in one call. Slot p of the result belongs to the sequences PairAt(p) names,
// which lets callers set it beside the report's pair p. Scorer and scanners get the same thread
// count.
std::vector<TPairDistance> AllPairs(const TSeqSet& set, TSeqType type, unsigned threads) {
  const TWholeScorer scorer(set, type, threads);
  TScanners scanners(threads);
  std::vector<TPairDistance> values(PairCount(set.Count));
  ScorePairs(scorer, 0, values.size(), scanners, values.data());
  return values;
}

// One alignment to check; the name goes into the trace so that a failure inside the shared loops
// shows which input caused it.
struct TAlignmentCase {
  std::string name;
  TSeqSet set;
  TSeqType type;
};

// Within a case all sequences must be equally long, because the caller takes the alignment's
// length from the first one.
std::vector<TAlignmentCase> TrickyAlignments() {
  std::vector<TAlignmentCase> cases;
  cases.push_back(
      {"worked", MakeSet({{"s1", "ACGTACGTAC"}, {"s2", "ACGTTCG-AN"}, {"s3", "RCGTACGTAC"}}), TSeqType::Nucleotide});
  // Thirds and ninths (B, D, H, V against bases and each other), lower case, unknown letters.
  cases.push_back({"odd scores",
                   MakeSet({{"a", "BDHVNRYacgtU?X*-"}, {"b", "ACGTBDHVnryKMSWU"}, {"c", "DHVBACGT-RYKMSWX"}}),
                   TSeqType::Nucleotide});
  // A sequence of gaps only: no gap-free position against it.
  cases.push_back(
      {"all gaps", MakeSet({{"a", "ACGTACGT"}, {"b", "--------"}, {"c", "AC--AC-N"}}), TSeqType::Nucleotide});
  // With one column the score is the whole measure: B and D share G and T, so two of nine base
  // pairings match and the score is 1 - 2/9 = 7/9. Both pairs with c have no gap-free position.
  cases.push_back({"one column", MakeSet({{"a", "B"}, {"b", "D"}, {"c", "-"}}), TSeqType::Nucleotide});
  // As protein, B against D is a plain difference rather than an overlap of codes, while the
  // lower-case mkv must still equal MKV.
  cases.push_back({"protein", MakeSet({{"a", "MKV-LLBX"}, {"b", "mkvALLDX"}, {"c", "NKV--LBZ"}}), TSeqType::Protein});
  // Long enough that the sums cross many powers of two between and after scores of thirds.
  cases.push_back({"rich", RandomAlignment(7, 9000, 11, kRichMix), TSeqType::Nucleotide});
  cases.push_back({"realistic", RandomAlignment(6, 20000, 12, kRealisticMix), TSeqType::Nucleotide});
  cases.push_back({"rich protein", RandomAlignment(5, 3000, 13, kRichMix), TSeqType::Protein});
  return cases;
}

TEST(MismatchMatrix, EveryPairIsTheReportsWindowAsLongAsTheAlignmentBitForBit) {
  for (const TAlignmentCase& c : TrickyAlignments()) {
    SCOPED_TRACE(c.name);
    const std::uint32_t length = static_cast<std::uint32_t>(c.set.Seqs[0].Seq.size());
    // Step and window both equal the alignment's length, so each pair has exactly one window,
    // without padding, and element 0 is its whole-alignment value.
    const TScanBlock report = AnalyseWindowLength(c.set, length, length, c.type);
    const TScanBlock literal = literal::AnalyseWindowLength(c.set, length, length, c.type);
    for (unsigned threads : {1u, 3u}) {
      const std::vector<TPairDistance> values = AllPairs(c.set, c.type, threads);
      ASSERT_EQ(values.size(), report.Pairs.size());
      for (std::size_t p = 0; p < values.size(); ++p) {
        SCOPED_TRACE(p);
        // Comparing bits is stricter than comparing floats: 0 and -0 would count as equal
        // otherwise, and a last-digit rounding difference must fail too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(values[p].WithGaps),
                  std::bit_cast<std::uint32_t>(report.Pairs[p].WithGaps[0]));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(values[p].WithoutGaps),
                  std::bit_cast<std::uint32_t>(report.Pairs[p].WithoutGaps[0]));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(values[p].WithoutGaps),
                  std::bit_cast<std::uint32_t>(literal.Pairs[p].WithoutGaps[0]));
        // Sites is recounted straight from the characters: a column counts only if neither
        // sequence has a gap there, so pairs with the sequence of gaps give 0.
        std::uint32_t sites = 0;
        const TPair pair = PairAt(p);
        for (std::uint32_t k = 0; k < length; ++k)
          sites += c.set.Seqs[pair.First].Seq[k] != kGap && c.set.Seqs[pair.Second].Seq[k] != kGap;
        EXPECT_EQ(values[p].Sites, sites);
      }
    }
  }
}

// Past kExactLength positions the report sums exactly, not in order: the matrix too.
TEST(MismatchMatrix, AlignmentsLongerThanTheReportsOrderedSumsAreSummedAsItSumsThem) {
  const std::uint32_t length = kExactLength + 3;
  std::string a(length, 'A'), b(length, 'A');
  // Since 7 leaves 1 when divided by 6, successive hits walk through all six characters: p = 0
  // gives C, 7 gives B, 14 gives D. At p = 14 the other loop puts V into a, so two ambiguity codes
  // also meet. D against A scores 2/3, which no float holds exactly, so the way of summing
  // matters.
  for (std::uint32_t p = 0; p < length; p += 7) b[p] = "CBDN-R"[p % 6];
  for (std::uint32_t p = 3; p < length; p += 11) a[p] = "-HV"[p % 3];
  TSeqSet set;
  set.AddSeq("a", a, a);
  set.AddSeq("b", b, b);
  const TScanBlock report = AnalyseWindowLength(set, length, length, TSeqType::Nucleotide);
  const TPairDistance d = AllPairs(set, TSeqType::Nucleotide, 1)[0];
  EXPECT_EQ(std::bit_cast<std::uint32_t>(d.WithGaps), std::bit_cast<std::uint32_t>(report.Pairs[0].WithGaps[0]));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(d.WithoutGaps), std::bit_cast<std::uint32_t>(report.Pairs[0].WithoutGaps[0]));
  std::uint32_t sites = 0;
  for (std::uint32_t p = 0; p < length; ++p) sites += a[p] != kGap && b[p] != kGap;
  EXPECT_EQ(d.Sites, sites);
}

// What the scorer counts a word at a time rather than looking up: two characters that do not
// score against themselves score 1 against each other, or 0 and then alike against every one.
TEST(MismatchMatrix, UnambiguousCharactersScoreOneOrAlike) {
  for (TSeqType type : {TSeqType::Nucleotide, TSeqType::Protein}) {
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        const auto a = static_cast<char>(x), b = static_cast<char>(y);
        // Skips characters that score against themselves, such as N with 0.75, and pairs that
        // already score 1. What remains must score 0, as a and A do, and then agree against all
        // 256 characters; otherwise one could not stand in for the other.
        if (CompareAt(type, a, a) != 0 || CompareAt(type, b, b) != 0 || CompareAt(type, a, b) == 1.0f) continue;
        ASSERT_EQ(CompareAt(type, a, b), 0.0f) << x << " " << y;
        for (int z = 0; z < 256; ++z)
          ASSERT_EQ(CompareAt(type, a, static_cast<char>(z)), CompareAt(type, b, static_cast<char>(z)))
              << x << " " << y;
      }
    }
  }
}

TEST(MismatchMatrix, CompleteDeletionLeavesOutEveryColumnWithAGapForEveryPair) {
  // Columns 3 and 6 hold a gap somewhere; the rest compare as ACGT against ACGA against TCGA.
  const TSeqSet set = MakeSet({{"a", "AC-GTT"}, {"b", "ACGGAT"}, {"c", "TCGGA-"}});
  // Removing columns 3 and 6 turns AC-GTT into ACGT. Every pair then has the same 4 sites, and the
  // two measures coincide because no gap is left.
  EXPECT_EQ(WithoutGapColumns(set).Seqs[0].Seq, "ACGT");
  TMatrixOptions options;
  options.Format = TMatrixFormat::Long;
  EXPECT_EQ(Matrix(WithoutGapColumns(set), TSeqType::Nucleotide, options),
            "name1\tname2\twith_gaps\twithout_gaps\tsites\r\n"
            "a\tb\t0.250000000\t0.250000000\t4\r\n"
            "a\tc\t0.500000000\t0.500000000\t4\r\n"
            "b\tc\t0.250000000\t0.250000000\t4\r\n");
  // The full set keeps pairwise gaps. For a and b, the gap in column 3 and T against A in column 5
  // give 2/6 with gaps, but 1/5 over the gap-free columns.
  EXPECT_EQ(Matrix(set, TSeqType::Nucleotide, options),
            "name1\tname2\twith_gaps\twithout_gaps\tsites\r\n"
            "a\tb\t0.333333343\t0.200000003\t5\r\n"
            "a\tc\t0.666666687\t0.500000000\t4\r\n"
            "b\tc\t0.333333343\t0.200000003\t5\r\n");
}

// The values can be checked by hand: s1 and s2 differ by 1 at T/A, 1 at the gap and 0.75 at N, so
// 2.75/10 = 0.275 with gaps and 1.75/9 = 0.194444448 without. The default options give the square
// form and the gap-free measure.
TEST(MismatchMatrix, PhylipSquareAndLowerTriangleHoldTheChosenMeasure) {
  const TSeqSet set = MakeSet({{"s1", "ACGTACGTAC"}, {"s2", "ACGTTCG-AN"}, {"s3", "RCGTACGTAC"}});
  TMatrixOptions options;
  EXPECT_EQ(Matrix(set, TSeqType::Nucleotide, options),
            "    3\r\n"
            "s1         0.000000000 0.194444448 0.050000001\r\n"
            "s2         0.194444448 0.000000000 0.250000000\r\n"
            "s3         0.050000001 0.250000000 0.000000000\r\n");
  // In the lower triangle a row holds only the distances to earlier sequences, so the first row is
  // just its name padded to ten characters.
  options.Format = TMatrixFormat::Lower;
  options.Measure = TMeasure::WithGaps;
  EXPECT_EQ(Matrix(set, TSeqType::Nucleotide, options),
            "    3\r\n"
            "s1        \r\n"
            "s2         0.275000006\r\n"
            "s3         0.050000001 0.324999988\r\n");
}

// A space does not split a cell, so that name stays bare. A tab or a quote makes the cell quoted,
// with inner quotes doubled.
TEST(MismatchMatrix, LongTableQuotesOnlyNamesThatWouldSplitACell) {
  const TSeqSet set = MakeSet({{"plain name", "AC"}, {"tab\there", "AG"}, {"\"quoted\" x", "AC"}});
  TMatrixOptions options;
  options.Format = TMatrixFormat::Long;
  EXPECT_EQ(Matrix(set, TSeqType::Nucleotide, options),
            "name1\tname2\twith_gaps\twithout_gaps\tsites\r\n"
            "plain name\t\"tab\there\"\t0.500000000\t0.500000000\t2\r\n"
            "plain name\t\"\"\"quoted\"\" x\"\t0.000000000\t0.000000000\t2\r\n"
            "\"tab\there\"\t\"\"\"quoted\"\" x\"\t0.500000000\t0.500000000\t2\r\n");
}

TEST(MismatchMatrix, ShardsJoinedAreTheWholeMatrixWithTinyRunsOfPairs) {
  const TSeqSet set = RandomAlignment(9, 300, 3, kRichMix);
  for (TMatrixFormat format : {TMatrixFormat::Long, TMatrixFormat::Lower}) {
    TMatrixOptions options;
    options.Format = format;
    // Pairs 0 to 4, for example, end after two of the three values in the fourth sequence's row.
    options.MemoryBudget = 5 * sizeof(TPairDistance);  // runs of 5 pairs, cut inside rows
    const std::string whole = Matrix(set, TSeqType::Nucleotide, options);
    // Nine sequences make 36 pairs, so 36 shards can hold one pair each, and with 50 at least 14
    // have none. Those must not disturb the joined text.
    for (std::uint32_t count : {2u, 5u, 36u, 50u}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(format)) + " of " + std::to_string(count));
      std::string joined;
      for (std::uint32_t k = 1; k <= count; ++k) {
        // Shard numbers run from 1 to count, and joining them in that order must give the heading
        // once and no row broken or repeated.
        options.Shard = {k, count};
        joined += Matrix(set, TSeqType::Nucleotide, options);
      }
      EXPECT_EQ(joined, whole);
    }
  }
}

TEST(MismatchMatrix, SingleLinkageOrderKeepsEachClusterTogether) {
  // 0, 2 and 4 lie close together, 1 and 3 close together, the two groups far apart; 5 alone.
  const std::uint32_t n = 6;
  auto group = [](std::uint32_t i) { return i == 5 ? 2.0f : static_cast<float>(i % 2); };
  std::vector<float> distances;
  // Distances go in pair order, (0,1), (0,2), (1,2), (0,3) and so on, the order PairAt counts in.
  for (std::uint32_t j = 1; j < n; ++j) {
    for (std::uint32_t i = 0; i < j; ++i)
      distances.push_back(group(i) == group(j) ? 0.01f * static_cast<float>(i + j) : 0.5f + 0.1f * group(i));
  }
  // Inside a group distances stay at or below 0.06, as for 2 and 4, while those between groups
  // start at 0.5. Sequence 0 is equally far from 1 and from 5, so the expected order also pins
  // down that tie: 1 and 3 come before 5.
  EXPECT_THAT(SingleLinkageOrder(n, distances), testing::ElementsAre(0, 2, 4, 1, 3, 5));
}

}  // namespace
}  // namespace skelby
