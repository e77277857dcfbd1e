// Quarvo's handlers without a window, through a host whose answers are queued: what the buttons
// write, byte for byte, the messages they show and the dialogs they ask.
#include "Quarvo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Gzip.h"
#include "QuarvoFixtures.h"
#include "TestFiles.h"
#include "ktui/TQueuedUiHost.h"

namespace quarvo {
namespace {

using TKind = TQueuedUiHost::TKind;

enum class TButton { LoadSeq, MakeNex, MakeFas, About };

// One press of a button; `file` (in the test folder) answers its dialog, empty: cancelled.
struct TPress {
  TButton button;
  std::optional<std::string> file;
  bool protein = false;     // "Seq Type" on "Protein"
  bool removeGaps = false;  // "Remove Gap-Only Columns" checked
  bool quoteNames = false;  // the headless -q
};

// The inputs of every case, written into a fresh folder.
struct THandlers {
  TTempDir dir;
  TQueuedUiHost host;
  TQuarvo quarvo{host};

  THandlers() {
    WriteText(dir / "a.fas", kFileA);
    WriteText(dir / "b.fas", kFileB);
    WriteText(dir / "b.fas.gz", Gzipped(kFileB));
    WriteText(dir / "gappy.fas", kGappy);
    WriteText(dir / "ragged.fas", ">s1\nA-CG\n>s2\nA~\n");
    WriteText(dir / "named.fas", kNamedFasta);
    WriteText(dir / "none.fas", "no header here\n");
    std::filesystem::create_directory(dir / "folder");
  }
  // As the window presses them: what escapes a handler is shown in an error box.
  void Press(const std::vector<TPress>& presses) {
    for (const TPress& p : presses) {
      if (p.button != TButton::About) host.QueueFile(p.file ? std::optional(dir / *p.file) : std::nullopt);
      RunGuarded(host, [&] {
        switch (p.button) {
          case TButton::LoadSeq:
            quarvo.LoadSeq();
            break;
          case TButton::MakeNex:
            quarvo.MakeNex(p.protein, p.removeGaps, p.quoteNames);
            break;
          case TButton::MakeFas:
            quarvo.MakeFas(p.removeGaps);
            break;
          case TButton::About:
            quarvo.About();
            break;
        }
      });
    }
  }
};

TPress Load(const std::string& file) { return {TButton::LoadSeq, file}; }

std::string WithFormat(std::string nexus, const std::string& type) {
  const std::string dna = "DATATYPE=DNA";
  return nexus.replace(nexus.find(dna), dna.size(), "DATATYPE=" + type);
}

TEST(QuarvoHandlers, WriteWhatWasLoadedByteForByte) {
  const std::string gappyNexus =
      "#NEXUS\r\nBEGIN TAXA;\r\nDIMENSIONS NTAX=2;\r\nTAXLABELS\r\ns1\r\ns2\r\n;\r\nEND;\r\n\r\n"
      "BEGIN CHARACTERS;\r\nDIMENSIONS NCHAR=2;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n"
      "s1\tAC\r\ns2\tAG\r\n;\r\nEND;\r\n";
  const struct {
    const char* name;
    std::vector<TPress> presses;
    std::vector<std::pair<std::string, std::string>> written;  // file, bytes
  } cases[] = {
      {"NEXUS of two files, then FASTA padded as the NEXUS writer left the set",
       {Load("a.fas"), Load("b.fas"), {TButton::MakeNex, "out.nex"}, {TButton::MakeFas, "out.fas"}},
       {{"out.nex", kNexusAB}, {"out.fas", ">a\r\nACGT\r\n>b\r\nAC--\r\n"}}},
      {"FASTA in the order loaded, unpadded",
       {Load("b.fas"), Load("a.fas"), {TButton::MakeFas, "out.fas"}},
       {{"out.fas", ">b\r\nAC\r\n>a\r\nACGT\r\n"}}},
      {"loading twice doubles the records",
       {Load("a.fas"), Load("a.fas"), {TButton::MakeFas, "out.fas"}},
       {{"out.fas", ">a\r\nACGT\r\n>a\r\nACGT\r\n"}}},
      {"gap-only columns removed stay removed",
       {Load("gappy.fas"), {TButton::MakeNex, "g.nex", false, true}, {TButton::MakeFas, "g.fas"}},
       {{"g.nex", gappyNexus}, {"g.fas", ">s1\r\nAC\r\n>s2\r\nAG\r\n"}}},
      // The set is left as removing the columns first and then writing leaves it.
      {"without gap-only columns and padded, as the NEXUS writer left the set",
       {Load("ragged.fas"), {TButton::MakeNex, "r.nex", false, true}, {TButton::MakeFas, "r.fas"}},
       {{"r.fas", ">s1\r\nACG\r\n>s2\r\nA--\r\n"}}},
      {"a file loaded after such a write joins the set as the write left it",
       {Load("gappy.fas"), {TButton::MakeFas, "g.fas", false, true}, Load("a.fas"), {TButton::MakeFas, "out.fas"}},
       {{"out.fas", ">s1\r\nAC\r\n>s2\r\nAG\r\n>a\r\nACGT\r\n"}}},
      {"gaps kept without the check box",
       {Load("gappy.fas"), {TButton::MakeFas, "g.fas"}},
       {{"g.fas", ">s1\r\nA-C-\r\n>s2\r\nA~G\r\n"}}},
      {"a gzip file reads as the plain one",
       {Load("a.fas"), Load("b.fas.gz"), {TButton::MakeNex, "out.nex"}},
       {{"out.nex", kNexusAB}}},
      {"names quoted where asked",
       {Load("named.fas"), {TButton::MakeNex, "out.nex", false, false, true}},
       {{"out.nex", kNexusQuoted}}},
      // Passed over in silence: a file that is not there, one without records, a cancelled open.
      {"only the records that were read",
       {Load("missing.fas"),
        Load("none.fas"),
        {TButton::LoadSeq, std::nullopt},
        Load("a.fas"),
        {TButton::MakeFas, "out.fas"}},
       {{"out.fas", ">a\r\nACGT\r\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THandlers h;
    h.Press(c.presses);
    EXPECT_TRUE(h.host.Shown().empty()) << h.host.Shown()[0].text;
    for (const auto& [file, bytes] : c.written) EXPECT_EQ(ReadText(h.dir / file), bytes) << file;
  }
}

// A type that the residues contradict is said in a plain message once the file is named, and
// the set is written as chosen: the radio group decides, as it always did.
TEST(QuarvoHandlers, AContradictedTypeIsSaidAndWrittenAsChosen) {
  THandlers h;
  WriteText(h.dir / "protein.fas", ">p\nMKVLE\n");
  h.Press({Load("a.fas"), Load("b.fas"), {TButton::MakeNex, std::nullopt, true}});
  EXPECT_TRUE(h.host.Shown().empty());  // nothing said when nothing is written
  h.Press({{TButton::MakeNex, "out.nex", true}});
  EXPECT_EQ(ReadText(h.dir / "out.nex"), WithFormat(kNexusAB, "PROTEIN"));
  THandlers p;
  WriteText(p.dir / "protein.fas", ">p\nMKVLE\n");
  p.Press({Load("protein.fas"), {TButton::MakeNex, "dna.nex"}, {TButton::MakeNex, "protein.nex", true}});
  EXPECT_NE(ReadText(p.dir / "dna.nex").find("DATATYPE=DNA"), std::string::npos);
  EXPECT_NE(ReadText(p.dir / "protein.nex").find("DATATYPE=PROTEIN"), std::string::npos);
  std::vector<std::string> shown;
  for (const auto* host : {&h.host, &p.host}) {
    for (const auto& s : host->Shown()) {
      EXPECT_EQ(s.kind, TKind::Message);
      shown.push_back(s.text);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "The sequences look like DNA (every residue is a nucleotide code), but protein was chosen",
                       "The sequences look like protein (record 1 holds L, which is no nucleotide code), but DNA was "
                       "chosen"}));
}

// What the handlers show, an error box or a plain message, "<dir>" standing for the test folder;
// no output is written then.
TEST(QuarvoHandlers, ShowTheirMessagesAndWriteNothing) {
  const std::string nothing = std::string("message: ") + kNothingLoaded;
  const struct {
    const char* name;
    std::vector<TPress> presses;
    std::vector<std::string> shown;
  } cases[] = {
      {"nothing loaded", {{TButton::MakeFas, "out.fas"}, {TButton::MakeNex, "out.nex"}}, {nothing, nothing}},
      {"a file without records", {Load("none.fas"), {TButton::MakeNex, "out.nex"}}, {nothing}},
      // A file that is there but cannot be read is no silent skip: its records would be missing.
      {"a folder chosen to load",
       {Load("folder"), {TButton::MakeFas, "out.fas"}},
       {"error: Cannot read <dir>/folder: Is a directory", nothing}},
      {"an output that cannot be written",
       {Load("a.fas"), {TButton::MakeFas, "no/such/out.fas"}, {TButton::MakeNex, "no/such/out.nex"}},
       {"error: Cannot write <dir>/no/such/out.fas: No such file or directory",
        "error: Cannot write <dir>/no/such/out.nex: No such file or directory"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THandlers h;
    h.Press(c.presses);
    std::vector<std::string> expected = c.shown;
    for (std::string& text : expected) {
      if (const auto at = text.find("<dir>"); at != std::string::npos) text.replace(at, 5, h.dir.Path().string());
    }
    std::vector<std::string> shown;
    for (const auto& s : h.host.Shown()) shown.push_back((s.kind == TKind::Error ? "error: " : "message: ") + s.text);
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(std::filesystem::exists(h.dir / "out.fas"));
    EXPECT_FALSE(std::filesystem::exists(h.dir / "out.nex"));
  }
}

// What a write without the gap-only columns says it wrote: the columns that are left.
TEST(QuarvoHandlers, AWriteWithoutGapOnlyColumnsCountsTheColumnsLeft) {
  THandlers h;
  h.Press({Load("ragged.fas"), {TButton::MakeFas, "r.fas", false, true}});
  EXPECT_EQ(h.quarvo.Note().Line, "Wrote " + (h.dir / "r.fas") + ": 2 sequences of 3 columns, 18 bytes");
  EXPECT_EQ(h.quarvo.Set().GetSequences(), (AString{"ACG", "A"}));
}

// Cancelling a save changes nothing, not even the data type or the gap-only columns. The one
// save dialog of both writers offers the name chosen last and asks before overwriting, without a
// filter; the open dialog offers the alignment files.
TEST(QuarvoHandlers, ACancelledDialogChangesNothingAndTheSaveDialogOffersTheLastName) {
  THandlers h;
  h.Press(
      {Load("gappy.fas"), {TButton::MakeNex, std::nullopt, true, true}, {TButton::MakeFas, std::nullopt, false, true}});
  EXPECT_TRUE(h.host.Shown().empty());
  EXPECT_EQ(h.quarvo.Set().SeqType, 0);
  EXPECT_EQ(h.quarvo.Set().GetSequences(), (AString{"A-C-", "A~G"}));

  h.Press({{TButton::MakeNex, "first.nex"}, {TButton::MakeFas, std::nullopt}, {TButton::MakeFas, "second.fas"}});
  EXPECT_TRUE(h.host.Shown().empty());
  EXPECT_EQ(ReadText(h.dir / "second.fas"), ">s1\r\nA-C-\r\n>s2\r\nA~G-\r\n");
  const auto& asked = h.host.FileQuestions();
  ASSERT_EQ(asked.size(), 6u);
  const std::string proposed[] = {"", "", "", "", h.dir / "first.nex", h.dir / "first.nex"};
  // The load takes any alignment; each writer's dialog offers its own type first, then any file.
  const std::string fasta = "FASTA files (*.fas *.fasta *.fa *.fas.gz *.fasta.gz *.fa.gz);;All files (*)";
  const std::string nexus = "NEXUS files (*.nex *.nexus *.nxs);;All files (*)";
  const std::string filters[] = {kAlignmentFileFilter, nexus, fasta, nexus, fasta, fasta};
  const std::string extensions[] = {"", "nex", "fas", "nex", "fas", "fas"};
  for (std::size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(asked[i].proposedName, proposed[i]) << i;
    EXPECT_EQ(asked[i].askOverwrite, i > 0) << i;
    EXPECT_EQ(asked[i].filter, filters[i]) << i;
    EXPECT_EQ(asked[i].defaultExt, extensions[i]) << i;
  }
}

TEST(QuarvoHandlers, AboutShowsAPlainNoticeWithTheVersion) {
  THandlers h;
  h.Press({{TButton::About, std::nullopt}});
  ASSERT_EQ(h.host.Shown().size(), 1u);
  EXPECT_EQ(h.host.Shown()[0].kind, TKind::Message);
  EXPECT_EQ(h.host.Shown()[0].text.rfind(std::string("Quarvo ") + kVersion + "\n", 0), 0u);
}

}  // namespace
}  // namespace quarvo
