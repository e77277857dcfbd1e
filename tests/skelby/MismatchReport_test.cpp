#include "MismatchReport.h"

#include <gtest/gtest.h>

#include "RandomAlignment.h"
#include "SkelbyFixtures.h"
#include "SkelbyLiteral.h"

using namespace skelby;

namespace {

std::string Report(const TSeqSet& set, std::uint32_t step, const ADWord& lengths, TSeqType type = TSeqType::Nucleotide,
                   const TReportOptions& options = {}) {
  std::string text;
  BuildMismatchReport(set, step, lengths, type, options, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = text.find("\r\n", from);
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// The cells of a line before the first TAB.
std::string FirstCell(const std::string& line) { return line.substr(0, line.find('\t')); }

}  // namespace

TEST(MismatchReport, WorkedThreeSequenceReportWithTwoLengths) {
  const TSeqSet set = MakeSet({{"s1", "ACGTACGTAC"}, {"s2", "ACGTTCG-AN"}, {"s3", "RCGTACGTAC"}});
  const std::string expected = WorkedReport();
  EXPECT_EQ(Report(set, 4, {4, 10}), expected);
  // The first block alone is the report of the length 4 alone.
  EXPECT_EQ(Report(set, 4, {4}), expected.substr(0, expected.find("DNA. Windows= 10")));
}

TEST(MismatchReport, TwoSequencesHaveNoAverages) {
  const TSeqSet set = MakeSet({{"s1", "ACGTACGTAC"}, {"s2", "ACGTTCG-AN"}});
  const auto lines = Lines(Report(set, 4, {4}));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "\ts1/s2\ts1/s2");
  EXPECT_EQ(lines[2], "StartPos\tS+Gaps\tS-Gaps");
  EXPECT_EQ(lines[5], "9*[2]\t0.187500000\t0.375000000");
}

TEST(MismatchReport, MarksOnlyAPaddedLastWindow) {
  const TSeqSet set = MakeSet({{"a", std::string(1000, 'A')}, {"b", std::string(1000, 'C')}});
  auto starts = [&](std::uint32_t step, std::uint32_t length) {
    std::vector<std::string> cells;
    const auto lines = Lines(Report(set, step, {length}));
    for (std::size_t i = 3; i < lines.size(); ++i) cells.push_back(FirstCell(lines[i]));
    return cells;
  };
  EXPECT_EQ(starts(400, 500), (std::vector<std::string>{"1", "401", "801*[300]"}));
  EXPECT_EQ(starts(250, 500), (std::vector<std::string>{"1", "251", "501"}));
  EXPECT_EQ(starts(7, 1000), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Lines(Report(set, 1, {25}))[0], "DNA. Windows= 25 SeqLength= 1000.");
}

TEST(MismatchReport, ProteinTitleAndNamesAsTheyStand) {
  const TSeqSet set = MakeSet({{"x/y", "ACDE"}, {"p\tq r", "ACDF"}});
  const auto lines = Lines(Report(set, 1, {4}, TSeqType::Protein));
  EXPECT_EQ(lines[0], "Protein. Windows= 4 SeqLength= 4.");
  EXPECT_EQ(lines[1], "\tx/y/p\tq r\tx/y/p\tq r");
  EXPECT_EQ(lines[3], "1\t0.250000000\t0.250000000");
}

TEST(MismatchReport, SameBytesWhateverTheThreadsAndRunSizes) {
  const TSeqSet set = MakeSet({{"s1", "ACGTACGTACRYKMSWBDHVN-AC"},
                               {"s2", "ACGTTCG-ANRYKMSWBDHVN-TT"},
                               {"s3", "RCGTACGTAC--KMSWBDHVNACG"},
                               {"s4", "BDHVBDHVACGTACGTACGT-A-A"}});
  const std::string once = Report(set, 1, {5, 1, 24, 9});
  for (unsigned threads : {1u, 2u, 3u, 8u}) {
    for (std::size_t budget : {std::size_t{1}, std::size_t{500}, std::size_t{1} << 26}) {
      TReportOptions options;
      options.Threads = threads;
      options.MemoryBudget = budget;
      EXPECT_EQ(Report(set, 1, {5, 1, 24, 9}, TSeqType::Nucleotide, options), once) << threads << " " << budget;
    }
  }
}

TEST(MismatchReport, ReportsProgressAndEveryTileInOrder) {
  const TSeqSet set = MakeSet({{"a", "ACGTACGTAC"}, {"b", "ACGTTCGTAC"}, {"c", "ACCTTCGTAC"}});
  struct TTile {
    std::uint32_t length, firstWindow, windows;
    std::uint64_t firstPair, pairs;
    bool operator==(const TTile&) const = default;
  };
  struct TCase {
    std::size_t budget;
    std::vector<TTile> tiles;
    std::vector<double> progress;
  };
  const TCase cases[] = {
      // Room for the values of all three pairs of one window: one window per tile.
      {24, {{5, 0, 1, 0, 3}, {5, 1, 1, 0, 3}, {10, 0, 1, 0, 3}}, {1.0 / 3, 2.0 / 3, 1.0}},
      // Room for two pairs' values: runs of pairs of one window, in order.
      {16,
       {{5, 0, 1, 0, 2}, {5, 0, 1, 2, 1}, {5, 1, 1, 0, 2}, {5, 1, 1, 2, 1}, {10, 0, 1, 0, 2}, {10, 0, 1, 2, 1}},
       {2.0 / 9, 3.0 / 9, 5.0 / 9, 6.0 / 9, 8.0 / 9, 1.0}},
      // Room for everything.
      {1000, {{5, 0, 2, 0, 3}, {10, 0, 1, 0, 3}}, {6.0 / 9, 1.0}},
  };
  for (const TCase& c : cases) {
    TReportOptions options;
    options.MemoryBudget = c.budget;
    std::vector<double> progress;
    std::vector<TTile> tiles;
    options.Progress = [&](double done) { progress.push_back(done); };
    options.Observe = [&](const TWindowPlan& plan, const TScanTile& tile) {
      tiles.push_back({plan.Length, tile.FirstWindow, tile.Windows, tile.FirstPair, tile.Pairs});
    };
    Report(set, 5, {5, 10}, TSeqType::Nucleotide, options);
    EXPECT_TRUE(tiles == c.tiles) << c.budget;
    EXPECT_EQ(progress, c.progress) << c.budget;
  }
}

TEST(MismatchReport, ManySequencesAreWrittenInBoundedPieces) {
  // 40 sequences: 780 pairs, so one row is some 19,000 bytes and so is the label line. With a
  // budget of 8,000 bytes the values held stay within it and the text goes out in pieces of
  // about 1,000 bytes; the bytes at every edge are those of one piece.
  TSeqSet set;
  std::string text;
  for (int s = 0; s < 40; ++s) {
    std::string seq = "ACGTRYACGTNNACGT-ACG";
    seq[static_cast<std::size_t>(s) % seq.size()] = "ACGT"[s % 4];
    text += ">sequence" + std::to_string(s) + "\n" + seq + "\n";
  }
  set.AddFastaText(text);
  const Ttf literal = literal::BuildMismatchReport(set, 3, {7, 20}, TSeqType::Nucleotide);
  std::string whole;
  for (std::uint32_t i = 0; i < literal.Count; ++i) whole += literal.Lines[i] + "\r\n";
  TReportOptions options;
  options.MemoryBudget = 8000;
  options.Threads = 3;
  std::size_t largest = 0, mostValues = 0;
  std::string pieces;
  options.Observe = [&mostValues](const TWindowPlan&, const TScanTile& tile) {
    mostValues = std::max(mostValues, tile.Values.size());
  };
  BuildMismatchReport(set, 3, {7, 20}, TSeqType::Nucleotide, options, [&](std::string_view piece) {
    largest = std::max(largest, piece.size());
    pieces.append(piece);
  });
  EXPECT_TRUE(pieces == whole);
  EXPECT_LE(largest, 2000u);
  EXPECT_LE(mostValues * sizeof(float), options.MemoryBudget);
}

// A sink that fails while the threads make the rows stops all of them, whichever piece each
// holds or waits to pass on: the failure comes back, nothing more reaches the sink, and no
// thread is left waiting.
TEST(MismatchReport, AFailingSinkStopsEveryThread) {
  const TSeqSet set = RandomAlignment(30, 400, 9, kRealisticMix);
  for (unsigned threads : {1u, 4u, 8u}) {
    TReportOptions options;
    options.MemoryBudget = 16000;
    options.Threads = threads;
    int pieces = 0;
    try {
      BuildMismatchReport(set, 1, {50}, TSeqType::Nucleotide, options, [&pieces](std::string_view) {
        if (++pieces == 20) throw std::runtime_error("disk full");
      });
      ADD_FAILURE() << threads << ": no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "disk full") << threads;
    }
    EXPECT_EQ(pieces, 20) << threads;
  }
}

// Shard K of N, K = 1 .. N, joined in order: the whole report. Each shard computes only the
// windows it writes, so the values of every window of every pair are computed once in all.
TEST(MismatchReport, ShardsJoinToTheWholeReportAndComputeOnlyTheirRows) {
  struct TCase {
    std::string name;
    TSeqSet set;
    std::uint32_t step;
    ADWord lengths;
    std::vector<std::uint32_t> shardCounts;
    std::size_t budget = std::size_t{32} << 20;
    unsigned threads = 1;
  };
  const TCase cases[] = {
      // 20 + 24 + 1 + 16 rows; a one-row block; values of a window held in runs of pairs.
      {"four sequences, tiles of pairs",
       RandomAlignment(4, 24, 3, kRichMix),
       1,
       {5, 1, 24, 9},
       {2, 3, 7, 61, 100},
       500,
       3},
      // Padded last windows: 9, 11 and 7 rows.
      {"step 10", RandomAlignment(3, 103, 4, kRichMix), 10, {25, 7, 50}, {2, 4, 5, 8}, std::size_t{32} << 20, 2},
      // Windows that skip positions, the last one all padding.
      {"step beyond the length", RandomAlignment(5, 100, 5, kRichMix), 20, {10, 3}, {3, 6}},
      // No averages; two rows in all, so most shards are empty.
      {"two sequences", RandomAlignment(2, 30, 6, kRichMix), 7, {30, 30}, {2, 5}},
      // Many tiles of windows per block, cut anywhere among them.
      {"many windows", RandomAlignment(6, 3000, 7, kRealisticMix), 1, {40, 333}, {2, 3, 8}, 4000, 2},
  };
  for (const TCase& c : cases) {
    TReportOptions whole;
    whole.MemoryBudget = c.budget;
    whole.Threads = c.threads;
    const std::string expected = Report(c.set, c.step, c.lengths, TSeqType::Nucleotide, whole);
    std::uint64_t allValues = 0;
    for (std::uint32_t length : c.lengths) {
      allValues +=
          std::uint64_t{PlanWindows(static_cast<std::uint32_t>(c.set.Seqs[0].Seq.size()), c.step, length).Count} *
          PairCount(c.set.Count);
    }
    for (std::uint32_t count : c.shardCounts) {
      SCOPED_TRACE(c.name + ", " + std::to_string(count) + " shards");
      std::string joined;
      std::uint64_t values = 0;
      for (std::uint32_t index = 1; index <= count; ++index) {
        TReportOptions options = whole;
        options.Shard = {index, count};
        options.Observe = [&values](const TWindowPlan&, const TScanTile& tile) { values += tile.Windows * tile.Pairs; };
        const std::string piece = Report(c.set, c.step, c.lengths, TSeqType::Nucleotide, options);
        EXPECT_TRUE(piece.empty() || piece.ends_with("\r\n")) << index;
        joined += piece;
      }
      EXPECT_TRUE(joined == expected);
      EXPECT_EQ(values, allValues);
    }
  }
}

TEST(MismatchReport, ShardsOfOneBlockDifferByAtMostOneRow) {
  const TSeqSet set = RandomAlignment(3, 1000, 8, kRealisticMix);
  // 976 rows into 7 shards: 139 or 140 each.
  for (std::uint32_t index = 1; index <= 7; ++index) {
    TReportOptions options;
    options.Shard = {index, 7};
    std::uint32_t rows = 0;
    options.Observe = [&rows](const TWindowPlan&, const TScanTile& tile) { rows += tile.Windows; };
    Report(set, 1, {25}, TSeqType::Nucleotide, options);
    EXPECT_TRUE(rows == 139 || rows == 140) << index << ": " << rows;
  }
}
