/*
 * Tests the Tindra handlers through a queued host that stands in for the user: answers to file
 * dialogs are queued beforehand, and the questions asked and messages shown are read back
 * afterwards. A press goes from the length text through the checks of text and input to the save
 * dialog, then draws and writes. The random stream belongs to the TTindra object and lasts across
 * presses, so the expected text depends on how many draws came before. Real files in a temporary
 * folder serve as input and output.
 */
#include "Tindra.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "ktui/TQueuedUiHost.h"

namespace tindra {
namespace {

using TKind = TQueuedUiHost::TKind;

const char* const kAbFasta = ">a\nACGTACGTAC\n>b\nacg\n";
// Five draws from a fresh stream pick columns 1, 1, 9, 3, 3; the next five, for kAbSecond, pick 7,
// 4, 2, 4, 5. The second sequence has dashes from column 4 on.
const char* const kAbFirst = ">a\r\nAAAGG\r\n>b\r\nAA-GG\r\n";
const char* const kAbSecond = ">a\r\nGTCTA\r\n>b\r\n--C--\r\n";

// A Tindra with an input file chosen and nothing shown yet.
struct TChosen {
  // The order of the members matters: `tindra` is built from `host` and `input` from `dir`, and
  // the folder is removed last.
  TTempDir dir;
  TQueuedUiHost host;
  TTindra tindra{host};
  std::string input = dir / "ab.fas";

  // The file has to exist before it is chosen, or the choice is turned down. Choosing asks one
  // file question, so the counts in the tests below start at 1.
  explicit TChosen(const std::string& fasta = kAbFasta) {
    WriteText(input, fasta);
    host.QueueFile(input);
    tindra.ChooseInputFile();
  }
  // One press of "Resample" saving to `out`.
  void Press(const std::string& lengthText, const std::optional<std::string>& out) {
    // The answer must be queued first because the dialog opens inside Resample; std::nullopt
    // stands for a cancelled dialog. A press refused earlier never asks for it.
    host.QueueFile(out);
    RunGuarded(host, [&] { tindra.Resample(lengthText); });
  }
};

TEST(ChooseInputFile, StartsInTheProgramFolderAndKeepsTheLastGoodChoice) {
  TTempDir dir;
  TQueuedUiHost host;
  TTindra tindra(host);
  const std::string good = dir / "good.fas";
  WriteText(good, kAbFasta);
  const std::string missing = dir / "missing.fas";

  // Four choices follow: cancelled, missing, good, missing. Cancelling shows nothing and each
  // missing file shows one message, hence two messages for four questions.
  host.QueueFile(std::nullopt);
  tindra.ChooseInputFile();
  host.QueueFile(missing);
  tindra.ChooseInputFile();
  EXPECT_FALSE(tindra.InputChosen());
  host.QueueFile(good);
  tindra.ChooseInputFile();
  host.QueueFile(missing);
  tindra.ChooseInputFile();

  EXPECT_EQ(tindra.InputFile(), good);
  ASSERT_EQ(host.FileQuestions().size(), 4u);
  EXPECT_NE(host.FileQuestions()[0].filter.find("*.fas"), std::string::npos);
  ASSERT_EQ(host.Shown().size(), 2u);
  for (const auto& shown : host.Shown()) {
    EXPECT_EQ(shown.kind, TKind::Message);
    EXPECT_EQ(shown.text, "Specified file " + missing + " does not exist");
  }
}

TEST(Resample, TwoPressesContinueOneStreamAndProposeTheNameEachTime) {
  TChosen t;
  const std::string out1 = t.dir / "one.fas";
  const std::string out2 = t.dir / "two.fas";
  t.Press("5", out1);
  t.Press("5", out2);
  EXPECT_TRUE(t.host.Shown().empty());
  EXPECT_EQ(ReadText(out1), kAbFirst);
  EXPECT_EQ(ReadText(out2), kAbSecond);
  ASSERT_EQ(t.host.FileQuestions().size(), 3u);
  // Question 0 is the choice of the input; the save dialogs start at 1.
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(t.host.FileQuestions()[i].proposedName, "resampled.fas");
    EXPECT_TRUE(t.host.FileQuestions()[i].askOverwrite);
  }
}

TEST(Resample, ReplicatesAreThePressesOneAfterTheOther) {
  TChosen pressed;
  TChosen together;
  std::string expected;
  for (int r = 0; r < 3; ++r) {
    // Each press replaces r.fas, so its text is collected before the next one.
    pressed.Press("$C", pressed.dir / "r.fas");
    expected += ReadText(pressed.dir / "r.fas");
  }
  together.host.QueueFile(together.dir / "all.fas");
  // "$C" is hexadecimal 12, so three replicates make 36 draws, the same as three presses, but with
  // a single save dialog.
  together.tindra.Resample("$C", 3);
  EXPECT_EQ(ReadText(together.dir / "all.fas"), expected);
  EXPECT_EQ(together.tindra.Random().RandomState, pressed.tindra.Random().RandomState);
}

TEST(Resample, LengthTextsAreReadByTheWholeNumberRule) {
  const std::pair<const char*, std::size_t> accepted[] = {{" 7", 7}, {"$A", 10}, {"+0x3", 3}, {"1", 1}};
  for (const auto& [text, length] : accepted) {
    TChosen t;
    t.Press(text, t.dir / "out.fas");
    // For "$A" the length is 10, so the file has 2 * (2 + 2 + 10 + 2) = 32 bytes.
    EXPECT_TRUE(t.host.Shown().empty()) << text;
    // Two entries: ">a" or ">b", CR LF, the drawn characters, CR LF.
    EXPECT_EQ(ReadText(t.dir / "out.fas").size(), 2 * (2 + 2 + length + 2)) << text;
  }
  // A leading blank is accepted but a trailing one is not. Twenty nines exceed even 64 bits and
  // count as no number, while 4294967296 is read as a number and then fails the limit of 2^32 - 1.
  const std::pair<const char*, std::string> refused[] = {
      {"7 ", "Not a valid number: 7 "},
      {"", "Not a valid number: "},
      {"seven", "Not a valid number: seven"},
      {"99999999999999999999", "Not a valid number: 99999999999999999999"},
      {"0", "Resampled sequence must have a length >0!"},
      {"-3", "Resampled sequence must have a length >0!"},
      {"4294967296", "Resampled sequence must have a length of at most 4294967295!"},
  };
  for (const auto& [text, error] : refused) {
    TChosen t;
    t.Press(text, t.dir / "out.fas");
    ASSERT_EQ(t.host.Shown().size(), 1u) << text;
    EXPECT_EQ(t.host.Shown()[0].kind, TKind::Error);
    EXPECT_EQ(t.host.Shown()[0].text, error);
    // Refused before the save dialog opens, with nothing drawn or written.
    EXPECT_EQ(t.host.FileQuestions().size(), 1u) << text;
    EXPECT_FALSE(std::filesystem::exists(t.dir / "out.fas")) << text;
    EXPECT_EQ(t.tindra.Random().RandomState, 0u);
  }
  // The largest length passes every check: the save dialog is asked (and cancelled here).
  TChosen largest;
  // Cancelling keeps the test from writing two entries of about 4 GB each.
  largest.Press("4294967295", std::nullopt);
  EXPECT_TRUE(largest.host.Shown().empty());
  EXPECT_EQ(largest.host.FileQuestions().size(), 2u);
}

TEST(Resample, RefusalsShowTheirErrorAndWriteNothing) {
  struct TCase {
    const char* what;
    std::string fasta;
    bool deleteInput;
    std::optional<std::string> outName;  // relative to the test folder
    std::string error;                   // with {in} and {out} for the paths
    bool asksSave;
  };
  // Faults of the input are found before the save dialog opens, so asksSave is false for them; an
  // empty name or a cancelled save can only come after it.
  const TCase cases[] = {
      {"input deleted after it was chosen", kAbFasta, true, "out.fas", "Input file {in} does not exist", false},
      {"no header at all", "ACGT\n", false, "out.fas", "No sequence could be read from {in}", false},
      {"every sequence empty", ">a\n>b\n", false, "out.fas", "Sequence 1 (a) in {in} is empty", false},
      {"one empty sequence", ">a\nAC\n>b\n", false, "out.fas", "Sequence 2 (b) in {in} is empty", false},
      {"empty output name", kAbFasta, false, "", "No file to write output to", true},
      {"save cancelled", kAbFasta, false, std::nullopt, "", true},
  };
  for (const auto& c : cases) {
    TChosen t(c.fasta);
    // The input can be deleted only now, since the constructor had to choose an existing file.
    if (c.deleteInput) std::filesystem::remove(t.input);
    // An empty name is passed on bare; joined to the folder it would become the folder's own path.
    const std::optional<std::string> out =
        c.outName ? std::optional(c.outName->empty() ? "" : t.dir / *c.outName) : std::nullopt;
    t.Press("5", out);
    std::string error = c.error;
    if (const auto at = error.find("{in}"); at != std::string::npos) error.replace(at, 4, t.input);
    if (error.empty()) {
      EXPECT_TRUE(t.host.Shown().empty()) << c.what;
    } else {
      ASSERT_EQ(t.host.Shown().size(), 1u) << c.what;
      EXPECT_EQ(t.host.Shown()[0].kind, TKind::Error) << c.what;
      EXPECT_EQ(t.host.Shown()[0].text, error) << c.what;
    }
    EXPECT_EQ(t.host.FileQuestions().size(), c.asksSave ? 2u : 1u) << c.what;
    EXPECT_FALSE(std::filesystem::exists(t.dir / "out.fas")) << c.what;
    EXPECT_TRUE(t.tindra.InputChosen()) << c.what;
    // Even the cases that reach the save dialog draw nothing: the stream moves only once there is
    // a name to write to.
    EXPECT_EQ(t.tindra.Random().RandomState, 0u) << c.what;
  }
}

TEST(Resample, AnOutputThatCannotBeWrittenIsNamedAndTheStreamMovesOn) {
  TChosen t;
  const std::string blocked = t.dir / "no-such-folder/out.fas";
  t.Press("5", blocked);
  ASSERT_EQ(t.host.Shown().size(), 1u);
  EXPECT_EQ(t.host.Shown()[0].kind, TKind::Error);
  EXPECT_EQ(t.host.Shown()[0].text, "Cannot write " + blocked + ": No such file or directory");
  // The failed run used its draws, as a run that wrote them would have.
  t.Press("5", t.dir / "out.fas");
  // Had the failed press left the stream alone, this would be kAbFirst.
  EXPECT_EQ(ReadText(t.dir / "out.fas"), kAbSecond);
}

TEST(Resample, ReplacesAnOldFileAndReadsTheInputAfresh) {
  TChosen t;
  const std::string out = t.dir / "out.fas";
  WriteText(out, "old contents that are longer than the new ones\n");
  t.Press("5", out);
  EXPECT_EQ(ReadText(out), kAbFirst);
  // With only T in the sequence the text is TTT whichever columns are drawn, so the five earlier
  // draws do not matter. The file is not chosen again, which shows that each press reads it anew.
  WriteText(t.input, ">only\nTTTTTTTTTT\n");
  t.Press("3", out);
  EXPECT_EQ(ReadText(out), ">only\r\nTTT\r\n");
  EXPECT_TRUE(t.host.Shown().empty());
}

TEST(About, ShowsAPlainNotice) {
  TQueuedUiHost host;
  TTindra tindra(host);
  tindra.About();
  ASSERT_EQ(host.Shown().size(), 1u);
  EXPECT_EQ(host.Shown()[0].kind, TKind::Message);
  EXPECT_NE(host.Shown()[0].text.find("Tindra"), std::string::npos);
}

}  // namespace
}  // namespace tindra
