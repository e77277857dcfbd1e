// The handlers of the window, driven through the scripted host: the checks of "Work" in their
// order with their messages, the files, and the two file buttons.
#include "Skelby.h"

#include <gtest/gtest.h>

#include "RandomAlignment.h"
#include "SkelbyFixtures.h"
#include "TestFiles.h"
#include "ktio/FileNames.h"
#include "ktui/TQueuedUiHost.h"

using namespace skelby;

namespace {

class SkelbyWork : public testing::Test {
 protected:
  SkelbyWork() {
    WriteText(input_, Fasta100());
    Choose(input_);
    host_.QueueFile(output_);
    skelby_.OutputFileClick();
  }

  // "Load FAS" with `input` chosen; what it said is cleared.
  void Choose(const std::string& input) {
    host_.QueueFile(input);
    skelby_.LoadFas();
    host_.ClearShown();
  }

  // The messages that Work shows, or the title lines of the report it wrote.
  std::vector<std::string> Work(const std::string& step, const std::string& lengths) {
    host_.ClearShown();
    // Without this, a run that said nothing and wrote nothing would be judged by the report of the
    // call before it.
    std::filesystem::remove(output_);
    skelby_.Work(step, lengths, TSeqType::Nucleotide);
    std::vector<std::string> seen;
    for (const auto& shown : host_.Shown()) seen.push_back(shown.text);
    return seen.empty() ? Titles(ReadText(output_)) : seen;
  }

  TTempDir dir_;
  std::string input_ = dir_ / "in.fas";
  std::string output_ = dir_ / "out.txt";
  TQueuedUiHost host_;
  TSkelby skelby_{host_};
};

// How often `part` occurs in `text`.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

TEST_F(SkelbyWork, WindowLengthTexts) {
  for (const TLengthCase& c : WindowLengthCases()) EXPECT_EQ(Work("1", c.text), c.result) << "'" << c.text << "'";
}

TEST_F(SkelbyWork, StepTexts) {
  const std::string notAcceptable = "Window Step Size is not an acceptable value";
  // A trailing blank is refused here, though a leading one is accepted further down.
  for (const std::string text : {"1.5", "a", "", " ", "1 "})
    EXPECT_EQ(Work(text, "25"), std::vector{notAcceptable}) << text;
  // The low 32 bits of -4294967295 are 1, a valid step, so the sign has to be judged before the
  // value is narrowed.
  for (const std::string text : {"0", "-3", "-4294967295"}) {
    EXPECT_EQ(Work(text, "25"), std::vector<std::string>{"Window Step Size must be at least 1"}) << text;
  }
  // Too large for the field: named as typed, not taken by its low 32 bits (0 and 10 here).
  for (const std::string text : {"4294967296", "4294967306"}) {
    EXPECT_EQ(Work(text, "25"),
              std::vector<std::string>{"Window Step Size " + text + " exceeds the largest step 4294967295"});
  }
  // The title names the window and sequence lengths but not the step, so a match shows only that
  // the step was accepted, up to the largest one, 4294967295.
  for (const std::string text : {" 10", "+10", "$A", "4294967295", "1000"})
    EXPECT_EQ(Work(text, "25"), std::vector{Title100(25)}) << text;
}

TEST_F(SkelbyWork, ChecksRunInOrder) {
  // The step is checked before the lengths, both before the file is read.
  EXPECT_EQ(Work("x", "y"), std::vector<std::string>{"Window Step Size is not an acceptable value"});
  WriteText(input_, ">only\nACGT\n");
  EXPECT_EQ(Work("1", "y"), std::vector<std::string>{"Window Length is not an acceptable value"});
  EXPECT_EQ(Work("1", "500"), std::vector<std::string>{"Need at least 2 seqs for this operation!"});
  WriteText(input_, "no header line at all\n");
  EXPECT_EQ(Work("1", "2"), std::vector<std::string>{"Need at least 2 seqs for this operation!"});
  WriteText(input_,
            ">a\n" + std::string(100, 'A') + "\n>b\n" + std::string(99, 'A') + "\n>c\n" + std::string(3, 'A') + "\n");
  EXPECT_EQ(Work("1", "500"), std::vector<std::string>{"FAS Entries are not of identical length!"});
  // The input is looked for first of all.
  {
    // Before any file was chosen the name is empty.
    TSkelby fresh(host_);
    host_.ClearShown();
    fresh.Work("x", "y", TSeqType::Nucleotide);
    ASSERT_EQ(host_.Shown().size(), 1u);
    EXPECT_EQ(host_.Shown()[0].text, "Input file  does not exist");
  }
  // A file deleted after it was chosen, and a folder.
  WriteText(dir_ / "gone.fas", kWorkedFasta);
  Choose(dir_ / "gone.fas");
  std::filesystem::remove(dir_ / "gone.fas");
  EXPECT_EQ(Work("1", "25"), std::vector<std::string>{"Input file " + (dir_ / "gone.fas") + " does not exist"});
  Choose(dir_.Path().string());
  EXPECT_EQ(Work("1", "25"), std::vector<std::string>{"Cannot read " + dir_.Path().string() + ": Is a directory"});
  EXPECT_FALSE(std::filesystem::exists(output_));
}

TEST_F(SkelbyWork, ReplacesTheOutputAndNamesAnOutputItCannotWrite) {
  WriteText(output_, "old content that is longer than the report will be, by far, surely");
  // Called directly, because the helper would remove the old output first. The second run then has
  // to replace the first run's report, not add to it.
  skelby_.Work("100", "25", TSeqType::Nucleotide);
  skelby_.Work("100", "50", TSeqType::Nucleotide);
  const std::string report = ReadText(output_);
  // Report lines end in CR LF, so the text before the first CR is the whole title.
  EXPECT_EQ(report.substr(0, report.find('\r')), Title100(50));
  EXPECT_EQ(report.find("old content"), std::string::npos);
  EXPECT_TRUE(host_.Shown().empty());

  host_.QueueFile(dir_ / "missing/out.txt");
  skelby_.OutputFileClick();
  // The output's name was accepted unchecked, so the failure first appears when Work writes;
  // through RunGuarded it reaches the host as one Error.
  RunGuarded(host_, [this] { skelby_.Work("1", "25", TSeqType::Nucleotide); });
  ASSERT_EQ(host_.Shown().size(), 1u);
  EXPECT_EQ(host_.Shown()[0].kind, TQueuedUiHost::TKind::Error);
  EXPECT_EQ(host_.Shown()[0].text, "Cannot write " + (dir_ / "missing/out.txt") + ": No such file or directory");
}

TEST_F(SkelbyWork, WorkedExampleAsAFile) {
  WriteText(input_, kWorkedFasta);
  // One comma-separated text gives two lengths, and the report holds a block for each in that
  // order.
  skelby_.Work("4", "4,10", TSeqType::Nucleotide);
  EXPECT_TRUE(host_.Shown().empty());
  EXPECT_EQ(ReadText(output_), WorkedReport());
}

TEST_F(SkelbyWork, PlotThatCannotBeWrittenIsNamed) {
  TWorkExtras extras;
  extras.PlotFile = dir_ / "missing/plot.svg";
  RunGuarded(host_, [&] { skelby_.Work("10", "25", TSeqType::Nucleotide, extras); });
  ASSERT_EQ(host_.Shown().size(), 1u);
  EXPECT_EQ(host_.Shown()[0].text, "Cannot write " + extras.PlotFile + ": No such file or directory");
  // The report must survive the failed plot, so a bad plot name does not cost the user the result.
  EXPECT_EQ(ReadText(output_).substr(0, Title100(25).size()), Title100(25));
}

// The chart kept for the window, drawn again for some of its pairs and one measure or both, is
// the chart that picks just those pairs; with none, that of all pairs with none drawn. Beyond
// the pairs that can be drawn, the first of them are kept.
TEST_F(SkelbyWork, AChartKeptAndDrawnForSomePairsIsTheChartThatPicksThem) {
  struct TCase {
    std::uint32_t seqs;
    std::vector<std::size_t> pairs;
    TPlotMeasure measure;
  };
  const std::vector<std::size_t> fifteen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  const TCase cases[] = {
      {6, {0}, TPlotMeasure::Both},
      {6, {1, 4, 14}, TPlotMeasure::Gaps},
      {6, {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13}, TPlotMeasure::NoGaps},  // more than can be named
      {6, fifteen, TPlotMeasure::Both},
      {26, {}, TPlotMeasure::Both},
      {26, {299}, TPlotMeasure::Gaps},
      {26, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, TPlotMeasure::Both},
  };
  const std::string plotFile = dir_ / "plot.svg";
  std::uint32_t seqs = 0;
  std::shared_ptr<const TMismatchPlot> chart;
  for (const TCase& c : cases) {
    if (c.seqs != seqs) {
      seqs = c.seqs;
      RandomAlignment(seqs, 400, seqs, kRealisticMix).SaveFasta(input_, false);
      TWorkExtras keep;
      keep.KeepChart = true;
      skelby_.Work("10", "50,100", TSeqType::Nucleotide, keep);
      chart = skelby_.Chart();
      ASSERT_NE(chart, nullptr);
      EXPECT_EQ(chart->KeptPairs().size(), std::min<std::size_t>(PairCount(seqs), TMismatchPlot::kDrawnPairs));
      EXPECT_EQ(chart->ChosenView().Pairs.size(), seqs == 6 ? 15u : 0u);
      // No pair shown: the range of them all and the averages, for each measure of both charts.
      const std::string range = chart->Svg({{}, TPlotMeasure::Both});
      EXPECT_NE(range.find("range of the " + std::to_string(PairCount(seqs)) + " pairs, S-Gaps"), std::string::npos);
      EXPECT_EQ(Occurrences(range, "<polygon "), 4u);
      EXPECT_EQ(Occurrences(range, "<polyline "), 4u);
    }
    TWorkExtras extras;
    extras.PlotFile = plotFile;
    extras.PlotMeasure = c.measure;
    for (const std::size_t p : c.pairs) {
      const auto& [first, second] = chart->KeptPairs()[p];
      extras.PlotPairs += (extras.PlotPairs.empty() ? "" : ",") + first + ":" + second;
    }
    skelby_.Work("10", "50,100", TSeqType::Nucleotide, extras);
    ASSERT_TRUE(host_.Shown().empty());
    EXPECT_EQ(chart->Svg({c.pairs, c.measure}), ReadText(plotFile)) << seqs << " sequences: " << extras.PlotPairs;
  }
  // A run that keeps no chart leaves the last one.
  skelby_.Work("10", "50", TSeqType::Nucleotide);
  EXPECT_EQ(skelby_.Chart(), chart);
}

TEST(SkelbyFiles, LoadFasKeepsOnlyFilesThatExist) {
  TTempDir dir;
  TQueuedUiHost host;
  TSkelby skelby(host);
  EXPECT_EQ(skelby.InputFile(), "");
  EXPECT_EQ(skelby.OutputFile(), "output.txt");
  const std::string fas = dir / "a.fas";
  WriteText(fas, kWorkedFasta);

  host.QueueFile(fas);
  skelby.LoadFas();
  ASSERT_EQ(host.FileQuestions().size(), 1u);
  // Real names, never patterns: none before a file was chosen.
  EXPECT_EQ(host.FileQuestions()[0].proposedName, "");
  EXPECT_EQ(host.FileQuestions()[0].filter, kAlignmentFileFilter);
  EXPECT_EQ(skelby.InputFile(), fas);

  host.QueueFile(std::nullopt);
  skelby.LoadFas();
  EXPECT_EQ(skelby.InputFile(), fas);
  host.QueueFile(dir / "none.fas");
  skelby.LoadFas();
  EXPECT_EQ(skelby.InputFile(), fas);
  EXPECT_EQ(host.FileQuestions()[1].proposedName, fas);  // then the file chosen
  ASSERT_EQ(host.Shown().size(), 1u);
  EXPECT_EQ(host.Shown()[0].kind, TQueuedUiHost::TKind::Message);
  EXPECT_EQ(host.Shown()[0].text, "Specified file " + (dir / "none.fas") + " does not exist");
}

TEST(SkelbyFiles, OutputFileTakesAnyNameWithoutAsking) {
  TQueuedUiHost host;
  TSkelby skelby(host);
  host.QueueFile(std::nullopt);
  skelby.OutputFileClick();
  EXPECT_EQ(skelby.OutputFile(), "output.txt");
  host.QueueFile("/no/such/folder/report.txt");
  skelby.OutputFileClick();
  EXPECT_EQ(skelby.OutputFile(), "/no/such/folder/report.txt");
  ASSERT_EQ(host.FileQuestions().size(), 2u);
  EXPECT_EQ(host.FileQuestions()[0].proposedName, "output.txt");
  EXPECT_EQ(host.FileQuestions()[1].proposedName, "output.txt");
  EXPECT_EQ(host.FileQuestions()[1].defaultExt, "txt");
  EXPECT_FALSE(host.FileQuestions()[1].askOverwrite);
  EXPECT_TRUE(host.Shown().empty());
}
