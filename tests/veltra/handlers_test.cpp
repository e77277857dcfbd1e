// Veltra's handlers without a window, through a host whose answers are queued.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "Gzip.h"
#include "ShownTexts.h"
#include "TestFiles.h"
#include "Veltra.h"
#include "ktRE/ktRE.h"

namespace veltra {
namespace {

const std::string kExamples = std::string(KT_SOURCE_DIR) + "/examples/veltra/";

struct THandlers {
  TQueuedUiHost host;
  TVeltra veltra{host};
  // Presses the three "SET" buttons with these answers, then "Read in Files".
  void ReadIn(const std::string& fas, const std::string& scores, const std::string& sites) {
    for (const auto& [file, choose] :
         {std::pair{fas, &TVeltra::ChooseFasFile}, std::pair{scores, &TVeltra::ChooseConsFile},
          std::pair{sites, &TVeltra::ChooseTFFile}}) {
      host.QueueFile(file);
      (veltra.*choose)();
    }
    veltra.ReadInFiles();
  }
  void ReadInExamples() { ReadIn(kExamples + "promoters.fas", kExamples + "scores.txt", kExamples + "sites.txt"); }
};

TEST(VeltraHandlers, ReadInRefusesMissingAndUnreadableFilesAndKeepsWhatItHad) {
  TTempDir dir;
  THandlers h;
  h.ReadInExamples();
  ASSERT_TRUE(h.veltra.DataLoaded());
  const std::size_t lines = h.veltra.View().LineCount();
  ASSERT_EQ(lines, 5u);
  h.veltra.Annotate();
  const std::string annotated = h.veltra.View().PlainText();

  // A chosen file that does not exist is refused and the earlier choice stays.
  h.host.QueueFile(dir / "none.fas");
  h.veltra.ChooseFasFile();
  EXPECT_EQ(h.veltra.FasFileName(), kExamples + "promoters.fas");
  // A file that vanished after being chosen.
  WriteText(dir / "gone.fas", ">a\nAC\n");
  h.host.QueueFile(dir / "gone.fas");
  h.veltra.ChooseFasFile();
  std::filesystem::remove(dir / "gone.fas");
  h.veltra.ReadInFiles();
  // One that cannot be read (not for root, who reads everything).
  if (::geteuid() != 0) {
    WriteText(dir / "locked.txt", "");
    std::filesystem::permissions(dir / "locked.txt", std::filesystem::perms::none);
    h.host.QueueFile(kExamples + "promoters.fas");
    h.veltra.ChooseFasFile();
    h.host.QueueFile(dir / "locked.txt");
    h.veltra.ChooseConsFile();
    h.veltra.ReadInFiles();
    ASSERT_EQ(h.host.Shown().size(), 3u);
    EXPECT_EQ(h.host.Shown()[2].kind, TQueuedUiHost::TKind::Error);
    EXPECT_EQ(h.host.Shown()[2].text, "Cannot read " + (dir / "locked.txt") + ": Permission denied");
  }
  ASSERT_GE(h.host.Shown().size(), 2u);
  EXPECT_EQ(h.host.Shown()[0].text, "No such file: " + (dir / "none.fas"));
  EXPECT_EQ(h.host.Shown()[1].text, "Missing file(s)!");
  EXPECT_TRUE(h.veltra.Annotated());
  EXPECT_EQ(h.veltra.View().PlainText(), annotated);
}

// An alignment that fails part-way (a cut gzip file) leaves no half-read data behind: nothing is
// annotated or read out until a reading succeeds again; a good gzip file reads as the plain one.
TEST(VeltraHandlers, AReadingThatFailsPartWayLeavesNoDataLoaded) {
  TTempDir dir;
  const std::string packed = Gzipped(ReadText(kExamples + "promoters.fas"));
  WriteText(dir / "cut.fas.gz", packed.substr(0, packed.size() - 10));
  WriteText(dir / "promoters.fas.gz", packed);
  THandlers h;
  h.ReadInExamples();
  h.veltra.Annotate();
  const std::string annotated = h.veltra.View().PlainText();
  h.host.QueueFile(dir / "cut.fas.gz");
  h.veltra.ChooseFasFile();
  EXPECT_THROW(h.veltra.ReadInFiles(), EInOutError);
  EXPECT_FALSE(h.veltra.DataLoaded());
  EXPECT_FALSE(h.veltra.Annotated());
  h.veltra.Annotate();
  EXPECT_EQ(Texts(h.host), std::vector<std::string>{"No data loaded!"});

  h.host.ClearShown();
  h.ReadIn(dir / "promoters.fas.gz", kExamples + "scores.txt", kExamples + "sites.txt");
  h.veltra.Annotate();
  EXPECT_EQ(Texts(h.host), std::vector<std::string>{});
  EXPECT_EQ(h.veltra.View().PlainText(), annotated);
}

TEST(VeltraHandlers, AnnotateNeedsDataAndReportsBothSteps) {
  THandlers h;
  std::vector<std::string> statuses;
  h.veltra.SetOnStatusChange([&] { statuses.push_back(h.veltra.Status()); });
  EXPECT_EQ(h.veltra.Status(), ".");
  h.veltra.Annotate();
  EXPECT_EQ(Texts(h.host), std::vector<std::string>{"No data loaded!"});
  h.host.ClearShown();

  h.ReadInExamples();
  EXPECT_EQ(Texts(h.host), std::vector<std::string>{});
  EXPECT_EQ(h.veltra.CriteriaOn(), (AByte{1, 1}));
  EXPECT_EQ(h.veltra.View().LineText(4).substr(0, 10), "chicken> \t");
  // A selection in the freshly read, plain view is not read out.
  h.veltra.View().Select(12, 3);
  EXPECT_EQ(statuses, std::vector<std::string>{});
  h.veltra.Annotate();
  h.veltra.View().Select(12, 3);
  statuses.clear();
  // Annotating again: neither the cleared view nor the selections that the marking moves about
  // are read out on the way.
  h.veltra.Annotate();
  EXPECT_EQ(statuses,
            (std::vector<std::string>{"TF binding site annotation completed.", "Conservation plotting completed."}));
}

TEST(VeltraHandlers, TicksAndThresholds) {
  THandlers h;
  EXPECT_EQ(h.veltra.ThresholdText(0), std::nullopt);
  h.ReadInExamples();
  EXPECT_EQ(h.veltra.ThresholdText(0), "0.050");
  EXPECT_EQ(h.veltra.ThresholdText(1), "3.000");
  EXPECT_EQ(h.veltra.ThresholdText(2), std::nullopt);
  EXPECT_EQ(h.veltra.ThresholdText(-1), std::nullopt);

  struct TCase {
    std::int32_t item;
    std::string text;
    std::optional<std::string> shown;
    std::vector<std::string> messages;
  };
  const TCase cases[] = {
      {1, "0.1", "0.100", {}},
      {1, " -1e0 ", "-1.000", {}},
      {1, "0,5", std::nullopt, {"Not a number"}},
      {1, "", std::nullopt, {"Not a number"}},
      {-1, "2", std::nullopt, {}},
      {0, "12345.6789", "12345.679", {}},
  };
  for (const auto& c : cases) {
    h.host.ClearShown();
    EXPECT_EQ(h.veltra.SetThreshold(c.item, c.text), c.shown) << c.text;
    EXPECT_EQ(Texts(h.host), c.messages) << c.text;
  }
  EXPECT_EQ(h.veltra.Conserved().Thresholds[1], -1.0L);
  EXPECT_EQ(h.veltra.Conserved().Thresholds[0], 12345.6789L);

  h.veltra.TakeTicks([](std::size_t k) { return k == 1; });
  EXPECT_EQ(h.veltra.CriteriaOn(), (AByte{0, 1}));
  // Reading in again ticks every criterion and takes the file's thresholds.
  h.ReadInExamples();
  EXPECT_EQ(h.veltra.CriteriaOn(), (AByte{1, 1}));
  EXPECT_EQ(h.veltra.ThresholdText(0), "0.050");
}

TEST(VeltraHandlers, SelectionsAreReadOutOnSequenceLinesOnly) {
  THandlers h;
  h.ReadInExamples();
  h.veltra.Annotate();
  TRichDocument& view = h.veltra.View();
  // Line 0 is human's; line 1 its label line.
  ASSERT_EQ(view.LineText(0).substr(0, 8), "human> \t");
  ASSERT_EQ(view.LineText(1).substr(0, 8), "human> \t");
  view.Select(RELineIndex(view, 0) + 8 + 8, 6);
  EXPECT_EQ(h.veltra.Status(), "human: +Gaps: Pos=9 L=6 -Gaps: Pos=9 L=6 >TATAAA");
  view.Select(RELineIndex(view, 1) + 10, 3);  // a label line
  EXPECT_EQ(h.veltra.Status(), "human: +Gaps: Pos=9 L=6 -Gaps: Pos=9 L=6 >TATAAA");
  view.Select(RELineIndex(view, 0) + 2, 3);  // the name
  EXPECT_EQ(h.veltra.Status(), "human: +Gaps: Pos=9 L=6 -Gaps: Pos=9 L=6 >TATAAA");
  view.Select(RELineIndex(view, 0) + 20, 0);  // a click
  EXPECT_EQ(h.veltra.Status(), "");
}

}  // namespace
}  // namespace veltra
