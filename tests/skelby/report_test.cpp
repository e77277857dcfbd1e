/*
 * Checks the text that BuildMismatchReport produces, byte for byte where whole reports are
 * compared and by line or cell elsewhere. Each test builds a small alignment with MakeSet and
 * passes it to Report, which gathers the pieces handed to the sink into one string. Lines and
 * FirstCell then cut that string into the parts a test looks at. The last two tests vary the
 * thread count and the memory budget, which may change how the work is split but not the text or
 * its order.
 */
#include "MismatchReport.h"

#include <gtest/gtest.h>

#include "SkelbyFixtures.h"

using namespace skelby;

namespace {

std::string Report(const TSeqSet& set, std::uint32_t step, const ADWord& lengths, TSeqType type = TSeqType::Nucleotide,
                   const TReportOptions& options = {}) {
  std::string text;
  // The sink only appends, so the result is right only if the pieces arrive one at a time and in
  // report order.
  BuildMismatchReport(set, step, lengths, type, options, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

// Expects "\r\n" after every line, the last included; the line end is dropped, and nothing is
// added after the final one.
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
  // Title, pair names and column heads, then one row for each window, starting at 1, 5 and 9.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "\ts1/s2\ts1/s2");
  EXPECT_EQ(lines[2], "StartPos\tS+Gaps\tS-Gaps");
  // Window 9 to 12 has two columns beyond the sequence. A mismatch of 0.75 for C against N gives
  // 0.1875 over the length 4 and 0.375 over the 2 columns present.
  EXPECT_EQ(lines[5], "9*[2]\t0.187500000\t0.375000000");
}

TEST(MismatchReport, MarksOnlyAPaddedLastWindow) {
  const TSeqSet set = MakeSet({{"a", std::string(1000, 'A')}, {"b", std::string(1000, 'C')}});
  auto starts = [&](std::uint32_t step, std::uint32_t length) {
    std::vector<std::string> cells;
    const auto lines = Lines(Report(set, step, {length}));
    // The rows start after the three heading lines.
    for (std::size_t i = 3; i < lines.size(); ++i) cells.push_back(FirstCell(lines[i]));
    return cells;
  };
  // Window 401 ends at 900, so another follows; 801 would end at 1300, 300 past the end. With step
  // 250, window 501 ends exactly at 1000, so it has no mark and is the last.
  EXPECT_EQ(starts(400, 500), (std::vector<std::string>{"1", "401", "801*[300]"}));
  EXPECT_EQ(starts(250, 500), (std::vector<std::string>{"1", "251", "501"}));
  EXPECT_EQ(starts(7, 1000), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Lines(Report(set, 1, {25}))[0], "DNA. Windows= 25 SeqLength= 1000.");
}

TEST(MismatchReport, ProteinTitleAndNamesAsTheyStand) {
  const TSeqSet set = MakeSet({{"x/y", "ACDE"}, {"p\tq r", "ACDF"}});
  const auto lines = Lines(Report(set, 1, {4}, TSeqType::Protein));
  EXPECT_EQ(lines[0], "Protein. Windows= 4 SeqLength= 4.");
  // The slash and the TAB inside the names are not escaped, so this line splits into more cells
  // than there are columns.
  EXPECT_EQ(lines[1], "\tx/y/p\tq r\tx/y/p\tq r");
  EXPECT_EQ(lines[3], "1\t0.250000000\t0.250000000");
}

TEST(MismatchReport, SameBytesWhateverTheThreadsAndRunSizes) {
  const TSeqSet set = MakeSet({{"s1", "ACGTACGTACRYKMSWBDHVN-AC"},
                               {"s2", "ACGTTCG-ANRYKMSWBDHVN-TT"},
                               {"s3", "RCGTACGTAC--KMSWBDHVNACG"},
                               {"s4", "BDHVBDHVACGTACGTACGT-A-A"}});
  // The lengths are deliberately unsorted, and 24 spans the whole alignment.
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

TEST(MismatchReport, ReportsProgressAndEveryRunInOrder) {
  const TSeqSet set = MakeSet({{"a", "ACGTACGTAC"}, {"b", "ACGTTCGTAC"}, {"c", "ACCTTCGTAC"}});
  TReportOptions options;
  options.MemoryBudget = 1;  // one window per run
  std::vector<double> progress;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // length, first window
  options.Progress = [&](double done) { progress.push_back(done); };
  options.Observe = [&](const TScanBlock& run) { runs.emplace_back(run.WindowLength, run.FirstWindow); };
  Report(set, 5, {5, 10}, TSeqType::Nucleotide, options);
  // Length 5 fits at columns 1 and 6, length 10 once; FirstWindow counts from 0 again for each
  // length.
  EXPECT_EQ(runs, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5, 0}, {5, 1}, {10, 0}}));
  // Progress runs over the windows of both lengths together, three in all.
  EXPECT_EQ(progress, (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));
}
