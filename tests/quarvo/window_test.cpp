#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "Gzip.h"
#include "QuarvoFixtures.h"
#include "TForm1.h"
#include "TestFiles.h"
#include "WindowHelpers.h"
#include "ktui/TQueuedUiHost.h"

using quarvo::TForm1;

namespace {
// The window's controls, found by their names.
struct TControls : TNamedControls {
  using TNamedControls::TNamedControls;
  QPushButton* Button1 = Find<QPushButton>("Button1");
  QPushButton* Button2 = Find<QPushButton>("Button2");
  QPushButton* Button3 = Find<QPushButton>("Button3");
  QPushButton* Button4 = Find<QPushButton>("Button4");
  QGroupBox* RadioGroup1 = Find<QGroupBox>("RadioGroup1");
  QRadioButton* RadioGroup1Item0 = Find<QRadioButton>("RadioGroup1Item0");
  QRadioButton* RadioGroup1Item1 = Find<QRadioButton>("RadioGroup1Item1");
  QCheckBox* CheckBox1 = Find<QCheckBox>("CheckBox1");
};

struct TQuarvoWindow : ::testing::Test {
  TTempDir dir;
  TQueuedUiHost host;
  TForm1 form{&host};
  const TControls ui{form};

  void SetUp() override {
    WriteText(dir / "a.fas", kFileA);
    WriteText(dir / "b.fas", kFileB);
    WriteText(dir / "gappy.fas", kGappy);
  }
  void Load(const std::string& name) {
    host.QueueFile(dir / name);
    ui.Button2->click();
  }
  // No name means a cancelled dialog. The answer is queued first because the click asks for it at
  // once.
  void Save(QPushButton* button, const std::optional<std::string>& name) {
    host.QueueFile(name ? std::optional(dir / *name) : std::nullopt);
    button->click();
  }
};
// Loading adds to the set, so the window says what is loaded; the title names the file loaded
// last, and after a writer the line says what it wrote where.
TEST_F(TQuarvoWindow, TheWindowSaysWhatIsLoadedAndWhatWasWritten) {
  EXPECT_EQ(form.windowTitle(), "Quarvo");
  Load("a.fas");
  EXPECT_EQ(NoteLine(form)->accessibleName(), "Loaded 1 sequence from 1 file");
  Load("b.fas");
  EXPECT_EQ(form.windowTitle(), "b.fas - Quarvo");
  EXPECT_EQ(NoteLine(form)->accessibleName(), "Loaded 2 sequences from 2 files");
  Load("missing.fas");  // passed over: nothing more is loaded
  EXPECT_EQ(NoteLine(form)->accessibleName(), "Loaded 2 sequences from 2 files");
  Save(ui.Button1, "ab.nex");
  const auto size = std::filesystem::file_size(dir / "ab.nex");
  ASSERT_LT(size, 1024u);
  EXPECT_EQ(NoteLine(form)->accessibleName().toStdString(),
            "Wrote " + (dir / "ab.nex") + ": 2 sequences of 4 columns, " + std::to_string(size) + " bytes");
  EXPECT_EQ(NoteLine(form)->toolTip(), NoteLine(form)->accessibleName());
  // A name too long for the line is cut in the middle; the whole stays its tool tip.
  EXPECT_LE(NoteLine(form)->fontMetrics().horizontalAdvance(NoteLine(form)->text()), NoteLine(form)->width());
  EXPECT_TRUE(NoteLine(form)->text().endsWith(" bytes"));
}

}  // namespace

TEST_F(TQuarvoWindow, StartsAsDesigned) {
  EXPECT_EQ(form.windowTitle(), "Quarvo");
  EXPECT_EQ(form.size(), WithNoteLine(form, QSize(184, 116)));
  EXPECT_EQ(ui.Button2->text(), "LoadSeq");
  EXPECT_EQ(ui.Button1->text(), "Make NEX");
  EXPECT_EQ(ui.Button4->text(), "Make FAS");
  EXPECT_EQ(ui.Button3->text(), "(c)");
  EXPECT_EQ(ui.RadioGroup1->title(), "Seq Type");
  EXPECT_TRUE(ui.RadioGroup1Item0->isChecked());
  EXPECT_FALSE(ui.RadioGroup1Item1->isChecked());
  EXPECT_EQ(ui.CheckBox1->text(), "Remove Gap-Only Columns");
  EXPECT_FALSE(ui.CheckBox1->isChecked());
  EXPECT_EQ(ui.Button4->geometry(), QRect(16, 71, 75, 16));
  EXPECT_EQ(ClippedCaptions(form), std::vector<std::string>{});
  EXPECT_EQ(OverlappingControls(form), std::vector<std::string>{});
  EXPECT_EQ(NamelessControls(form), std::vector<std::string>{});
  // Tab order as the window reads, row by row: LoadSeq and the radio group, Make NEX, Make FAS
  // and (c), the check box.
  EXPECT_EQ(TabStops(ui.Button2),
            (std::vector<std::string>{"Button2", "RadioGroup1", "Button1", "Button4", "Button3", "CheckBox1"}));
}

TEST_F(TQuarvoWindow, TwoLoadsThenNexusIsTheExampleFile) {
  Load("a.fas");
  Load("b.fas");
  Save(ui.Button1, "out.nex");
  EXPECT_EQ(ReadText(dir / "out.nex"), kNexusAB);
  EXPECT_TRUE(host.Shown().empty());
  // Padding done by the NEXUS writer stays for the FASTA writer.
  Save(ui.Button4, "out.fas");
  // b.fas holds AC; writing NEXUS brought it to the four characters of a, so FASTA now gives AC--.
  EXPECT_EQ(ReadText(dir / "out.fas"), ">a\r\nACGT\r\n>b\r\nAC--\r\n");
}

TEST_F(TQuarvoWindow, LoadingTwiceDoublesTheRecords) {
  Load("a.fas");
  Load("a.fas");
  Save(ui.Button4, "out.fas");
  EXPECT_EQ(ReadText(dir / "out.fas"), ">a\r\nACGT\r\n>a\r\nACGT\r\n");
}

TEST_F(TQuarvoWindow, ProteinChangesOnlyTheNexusFormatLine) {
  Load("a.fas");
  ui.RadioGroup1Item1->click();
  Save(ui.Button1, "p.nex");
  Save(ui.Button4, "p.fas");
  ui.RadioGroup1Item0->click();
  Save(ui.Button1, "d.nex");
  Save(ui.Button4, "d.fas");
  std::string protein = ReadText(dir / "p.nex");
  const std::string dna = ReadText(dir / "d.nex");
  const std::string line = "FORMAT DATATYPE=PROTEIN MISSING=? GAP=-;";
  // An ASSERT, because replace at npos would throw. Once this one line is swapped, the two files
  // can be compared as a whole, which shows that nothing else differs.
  ASSERT_NE(protein.find(line), std::string::npos);
  protein.replace(protein.find(line), line.size(), "FORMAT DATATYPE=DNA MISSING=? GAP=-;");
  EXPECT_EQ(protein, dna);
  EXPECT_EQ(ReadText(dir / "p.fas"), ReadText(dir / "d.fas"));
}

TEST_F(TQuarvoWindow, RemovedColumnsStayRemoved) {
  Load("gappy.fas");
  ui.CheckBox1->click();
  Save(ui.Button1, "g.nex");
  // Of A-C- over A~G, columns 2 and 4 go: - stands over ~ in the one, and s2 has ended before the
  // other.
  EXPECT_NE(ReadText(dir / "g.nex").find("MATRIX\r\ns1\tAC\r\ns2\tAG\r\n"), std::string::npos);
  ui.CheckBox1->click();  // unchecked again: the columns do not come back
  Save(ui.Button4, "g.fas");
  EXPECT_EQ(ReadText(dir / "g.fas"), ">s1\r\nAC\r\n>s2\r\nAG\r\n");
}

// "DNA" on protein residues: a plain message once the file is named, then the file as chosen.
// Equal names and names that strict readers refuse are the command line's concern: the window
// writes them as it always did, without a word.
TEST_F(TQuarvoWindow, ATypeTheResiduesContradictIsSaidBeforeWriting) {
  WriteText(dir / "protein.fas", ">p 1\nMLE\n>p 1\nMLQ\n");
  Load("protein.fas");
  Save(ui.Button1, std::nullopt);
  EXPECT_TRUE(host.Shown().empty());
  Save(ui.Button1, "p.nex");
  ASSERT_EQ(host.Shown().size(), 1u);
  EXPECT_EQ(host.Shown()[0].kind, TQueuedUiHost::TKind::Message);
  EXPECT_EQ(host.Shown()[0].text,
            "The sequences look like protein (record 1 holds L, which is no nucleotide code), but DNA was chosen");
  EXPECT_NE(ReadText(dir / "p.nex").find("DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\np 1\tMLE\r\np 1\tMLQ\r\n"),
            std::string::npos);
  ui.RadioGroup1Item1->click();
  Save(ui.Button1, "q.nex");
  EXPECT_EQ(host.Shown().size(), 1u);
  EXPECT_NE(ReadText(dir / "q.nex").find("DATATYPE=PROTEIN"), std::string::npos);
}

TEST_F(TQuarvoWindow, CancelledSaveChangesNothing) {
  Load("gappy.fas");
  ui.CheckBox1->click();
  ui.RadioGroup1Item1->click();
  Save(ui.Button1, std::nullopt);
  // The choices reach the set only with a save that goes ahead: protein and the gap box are both
  // chosen here, yet type 0 and all columns remain after the cancel.
  EXPECT_EQ(form.Logic().Set().SeqType, 0);
  EXPECT_EQ(form.Logic().Set().GetSequences(), (AString{"A-C-", "A~G"}));
  Save(ui.Button4, std::nullopt);
  EXPECT_EQ(form.Logic().Set().GetSequences(), (AString{"A-C-", "A~G"}));
  EXPECT_TRUE(host.Shown().empty());
}

TEST_F(TQuarvoWindow, SaveDialogOffersTheLastName) {
  Load("a.fas");
  Save(ui.Button1, "first.nex");
  Save(ui.Button4, std::nullopt);
  // Question 0 is the load, 1 the first save and 2 the cancelled one. The NEXUS name is offered
  // again for FASTA, so the two save buttons share one last name.
  ASSERT_EQ(host.FileQuestions().size(), 3u);
  EXPECT_EQ(host.FileQuestions()[1].proposedName, "");
  EXPECT_EQ(host.FileQuestions()[2].proposedName, dir / "first.nex");
  EXPECT_TRUE(host.FileQuestions()[2].askOverwrite);
}

TEST_F(TQuarvoWindow, NothingLoadedWritesNothingAndSaysSo) {
  Load("missing.fas");  // ignored without a word
  EXPECT_TRUE(host.Shown().empty());
  Save(ui.Button4, "out.fas");
  Save(ui.Button1, "out.nex");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.fas"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.nex"));
  ASSERT_EQ(host.Shown().size(), 2u);
  EXPECT_EQ(host.Shown()[0].kind, TQueuedUiHost::TKind::Message);
  EXPECT_EQ(host.Shown()[0].text, quarvo::kNothingLoaded);
}

// A chosen file that is there but cannot be read is no silent skip: its records would be missing
// from what is written next.
TEST_F(TQuarvoWindow, AFileThatCannotBeReadGivesAnErrorBox) {
  // A directory exists but cannot be read as a file, whatever rights the test runs with, unlike a
  // file whose permissions were taken away.
  std::filesystem::create_directory(dir / "folder");
  Load("folder");
  Load("a.fas");
  ASSERT_EQ(host.Shown().size(), 1u);
  EXPECT_EQ(host.Shown()[0].kind, TQueuedUiHost::TKind::Error);
  EXPECT_EQ(host.Shown()[0].text, "Cannot read " + (dir / "folder") + ": Is a directory");
  Save(ui.Button4, "out.fas");
  EXPECT_EQ(ReadText(dir / "out.fas"), ">a\r\nACGT\r\n");
}

TEST_F(TQuarvoWindow, UnwritableFileGivesAnErrorBoxAndTheProgramGoesOn) {
  Load("a.fas");
  Save(ui.Button4, "no/such/out.fas");
  ASSERT_EQ(host.Shown().size(), 1u);
  EXPECT_EQ(host.Shown()[0].kind, TQueuedUiHost::TKind::Error);
  EXPECT_EQ(host.Shown()[0].text, "Cannot write " + (dir / "no/such/out.fas") + ": No such file or directory");
  // The records survive the failed write, so the same set can be saved elsewhere without loading
  // again.
  Save(ui.Button4, "out.fas");
  EXPECT_EQ(ReadText(dir / "out.fas"), ">a\r\nACGT\r\n");
}

TEST_F(TQuarvoWindow, NoticeInAPlainBox) {
  ui.Button3->click();
  ASSERT_EQ(host.Shown().size(), 1u);
  EXPECT_EQ(host.Shown()[0].kind, TQueuedUiHost::TKind::Message);
  EXPECT_NE(host.Shown()[0].text.find("Quarvo"), std::string::npos);
}

// Files dropped on the window load as "LoadSeq" loads them, several at once in the order given,
// gzip files too; a drag that carries anything but local files is not taken.
TEST_F(TQuarvoWindow, DroppedFilesLoadInTheirOrder) {
  WriteText(dir / "b.fas.gz", Gzipped(kFileB));
  // The gzip file comes second, so matching kNexusAB needs both the unpacking and the order of the
  // list.
  EXPECT_TRUE(DropFiles(&form, {90, 10}, {dir / "a.fas", dir / "b.fas.gz"}));
  Save(ui.Button1, "out.nex");
  EXPECT_EQ(ReadText(dir / "out.nex"), kNexusAB);
  EXPECT_TRUE(host.Shown().empty());

  // Dropped on a child control rather than on the form itself, the file must still load.
  EXPECT_TRUE(DropFiles(ui.CheckBox1, {2, 2}, {dir / "gappy.fas"}));
  QMimeData web;
  // One local file beside one web address: the mixture has to be refused as a whole.
  web.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir / "a.fas")), QUrl("https://example.org/a.fas")});
  QDragEnterEvent enter({90, 10}, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_FALSE(enter.isAccepted());
  Save(ui.Button4, "out.fas");
  // b keeps the padding of the NEXUS save above, while the records of gappy.fas came after that
  // save and stay as loaded, s2 with three characters.
  EXPECT_EQ(ReadText(dir / "out.fas"), ">a\r\nACGT\r\n>b\r\nAC--\r\n>s1\r\nA-C-\r\n>s2\r\nA~G\r\n");
}

// The other alignment formats load as FASTA does, chosen or dropped, gzip or not; a malformed one
// gives an error box with its line and adds nothing.
TEST_F(TQuarvoWindow, AlignmentFilesOfEveryFormatLoadChosenOrDropped) {
  WriteText(dir / "in.aln", "CLUSTAL W (1.83)\n\nx AC\ny G-\n");
  WriteText(dir / "in.sto.gz", Gzipped("# STOCKHOLM 1.0\nz A.\n//\n"));
  WriteText(dir / "bad.nex", "#NEXUS\nBEGIN DATA; DIMENSIONS NCHAR=2; MATRIX w A\n;\nEND;\n");
  Load("in.aln");
  EXPECT_TRUE(DropFiles(&form, {90, 10}, {dir / "in.sto.gz"}));
  Load("bad.nex");
  ASSERT_EQ(host.Shown().size(), 1u);
  EXPECT_EQ(host.Shown()[0].kind, TQueuedUiHost::TKind::Error);
  EXPECT_EQ(host.Shown()[0].text,
            "Cannot read " + (dir / "bad.nex") + ": line 3: the matrix ends with \"w\" at 1 of 2 columns");
  Save(ui.Button4, "out.fas");
  EXPECT_EQ(ReadText(dir / "out.fas"), ">x\r\nAC\r\n>y\r\nG-\r\n>z\r\nA-\r\n");
}
