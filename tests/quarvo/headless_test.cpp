/*
 * Runs the quarvo command line as a child process and compares what it leaves behind with literal
 * expectations: the exit code, stderr, stdout and the bytes of the output files. The fixture
 * writes small FASTA inputs into a folder, and its Quarvo() starts the tool from inside that
 * folder, so arguments and expected messages use the same short relative names. Most tests are
 * tables of argument strings run one after another in one folder. Across them, exit code 0 goes
 * with a finished write, 2 with a command line that makes no sense, and 1 with the other refusals
 * and with a file written under a type its residues contradict.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Quarvo.h"
#include "QuarvoFixtures.h"
#include "TestFiles.h"

namespace {
// GoogleTest builds a new fixture for each TEST_F, so no test sees files left by another. Within
// one test the folder is shared: a second run finds what the first one wrote.
struct TQuarvoRun : ::testing::Test {
  TTempDir dir;
  void SetUp() override {
    WriteText(dir / "a.fas", kFileA);
    WriteText(dir / "b.fas", kFileB);
    WriteText(dir / "gappy.fas", kGappy);
  }
  // The arguments are pasted unquoted into a shell command, so the shell splits them at blanks; a
  // file name holding a blank would need its own quotes. The && keeps the tool from running in the
  // wrong folder should cd fail.
  TRunResult Quarvo(const std::string& args) {
    return RunCommand(dir, "cd '" + dir.Path().string() + "' && " + ToolPath("quarvo") + " " + args);
  }
};
}  // namespace

// No option names a format or a type here: the ending .nex selects NEXUS and the residues give
// DNA. The empty stderr matters as much as the bytes, as a clean run prints no remark.
TEST_F(TQuarvoRun, NexusOfTwoFilesByteForByte) {
  const auto r = Quarvo("-o out.nex a.fas b.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadText(dir / "out.nex"), kNexusAB);
}

TEST_F(TQuarvoRun, FormatTypeAndGapOptions) {
  struct Row {
    const char* args;
    const char* out;
    std::string expected;
  };
  // Records come out in the order of the arguments, and -f or --format is needed where the ending,
  // .txt, tells nothing. For -g take gappy.fas, A-C- over A~G: column 2 holds only - and ~, column
  // 4 only a - because s2 has ended, so both go and AC and AG remain. Without -g the FASTA writer
  // keeps the gaps and the unequal lengths.
  const Row rows[] = {
      {"-o out.fasta a.fas b.fas", "out.fasta", ">a\r\nACGT\r\n>b\r\nAC\r\n"},
      {"-f fasta -o out.txt b.fas a.fas", "out.txt", ">b\r\nAC\r\n>a\r\nACGT\r\n"},
      {"--format nexus -o out.txt a.fas b.fas", "out.txt", kNexusAB},
      {"-g -o out.fa gappy.fas", "out.fa", ">s1\r\nAC\r\n>s2\r\nAG\r\n"},
      {"--remove-gap-columns -o out.fa gappy.fas gappy.fas", "out.fa",
       ">s1\r\nAC\r\n>s2\r\nAG\r\n>s1\r\nAC\r\n>s2\r\nAG\r\n"},
      {"-o out.fa gappy.fas", "out.fa", ">s1\r\nA-C-\r\n>s2\r\nA~G\r\n"},
  };
  for (const auto& row : rows) {
    const auto r = Quarvo(row.args);
    EXPECT_EQ(r.exitCode, 0) << row.args << r.err;
    // Three rows write out.fa, the last one shorter than the one before it, so equality also shows
    // that a write replaces the whole old file.
    EXPECT_EQ(ReadText(dir / row.out), row.expected) << row.args;
  }
  // A type the residues contradict is said, as the window says it, and written as chosen.
  auto r = Quarvo("-t protein -o p.NEX a.fas");
  // Exit code 1 does not mean that nothing was written: the file is there and is read below. The
  // name p.NEX also shows that the ending is matched regardless of case.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "quarvo: The sequences look like DNA (every residue is a nucleotide code), but protein was chosen\n");
  EXPECT_NE(ReadText(dir / "p.NEX").find("FORMAT DATATYPE=PROTEIN MISSING=? GAP=-;\r\n"), std::string::npos);
  r = Quarvo("--type dna -o d.nxs a.fas");
  EXPECT_NE(ReadText(dir / "d.nxs").find("FORMAT DATATYPE=DNA MISSING=? GAP=-;\r\n"), std::string::npos);
}

TEST_F(TQuarvoRun, QuoteNamesOnlyWhenAsked) {
  WriteText(dir / "named.fas", kNamedFasta);
  auto r = Quarvo("-q -o out.nex named.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadText(dir / "out.nex"), kNexusQuoted);
  // The same output name again, now without -q: the blanks in the name go into TAXLABELS as they
  // are.
  r = Quarvo("-o out.nex named.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(ReadText(dir / "out.nex").find("TAXLABELS\r\nHomo_sapiens COI partial\r\n"), std::string::npos);
  r = Quarvo("--quote-names -o out.fas named.fas");
  EXPECT_EQ(r.exitCode, 2);
  // 51 is the length of the expected start, including the blank after "output"; a change to the
  // text needs a new count.
  EXPECT_EQ(r.err.substr(0, 51), "quarvo: -q (--quote-names) applies to NEXUS output ");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.fas"));
}

// With -o - the records go to stdout and nothing else may, since the output could be piped on. The
// name "-" has no ending, so -f has to give the format.
TEST_F(TQuarvoRun, StandardOutput) {
  const auto r = Quarvo("-f fasta -o - a.fas");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, ">a\r\nACGT\r\n");
}

TEST_F(TQuarvoRun, RefusalsAndTheirExitCodes) {
  WriteText(dir / "none.fas", "no header here\n");
  // Known content that each refused run must leave alone, which fails if the output is opened
  // before the inputs and options have been checked.
  WriteText(dir / "keep.nex", "old");
  struct Row {
    const char* args;
    int exitCode;
    std::string errStart;
  };
  // The row with ./keep.nex spells the same file in two ways, so comparing the names as text would
  // not be enough to find the clash. Usage errors are given only by their start, as errStart is
  // compared with just that many characters.
  const Row rows[] = {
      {"-o keep.nex a.fas missing.fas", 1, "quarvo: Input file missing.fas does not exist\n"},
      {"-o keep.nex none.fas", 1, std::string("quarvo: ") + quarvo::kNothingLoaded + "\n"},
      {"-o keep.nex keep.nex", 1, "quarvo: Output file keep.nex is also an input\n"},
      {"-o ./keep.nex a.fas keep.nex", 1, "quarvo: Output file ./keep.nex is also an input\n"},
      {"-o out.txt a.fas", 2, "quarvo: cannot tell the format from the name out.txt"},
      {"-f xml -o out.nex a.fas", 2, "quarvo: "},
      {"-o out.nex", 2, "quarvo: "},
      {"a.fas", 2, "quarvo: "},
      {"--bogus -o out.nex a.fas", 2, "quarvo: "},
  };
  for (const auto& row : rows) {
    const auto r = Quarvo(row.args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.args;
    EXPECT_EQ(r.err.substr(0, row.errStart.size()), row.errStart) << row.args;
    EXPECT_EQ(ReadText(dir / "keep.nex"), "old") << row.args;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.nex")) << row.args;
  }
}

// Headless the type is told from the residues unless -t names one; the format line says it.
TEST_F(TQuarvoRun, TypeFromTheResidues) {
  // RNA needs a U and no T in the whole set: mixed.fas has T in one record and U in the other and
  // counts as DNA. One record with L or E makes the set protein, even beside a record of ACGT.
  WriteText(dir / "rna.fas", ">r1\nACGU\n>r2\nAC-u\n");
  WriteText(dir / "protein.fas", ">p1\nMLE\n>p2\nACGT\n");  // L and E are no nucleotide codes
  WriteText(dir / "mixed.fas", ">d\nACGT\n>r\nACGU\n");
  const struct {
    const char* args;
    const char* type;
  } rows[] = {
      {"-o out.nex a.fas b.fas", "DNA"},
      {"-o out.nex rna.fas", "RNA"},
      {"-o out.nex protein.fas", "PROTEIN"},
      {"-o out.nex mixed.fas", "DNA"},
      {"-t auto -o out.nex rna.fas", "RNA"},
      {"-t rna -o out.nex rna.fas", "RNA"},
      {"--type protein -o out.nex protein.fas", "PROTEIN"},
  };
  for (const auto& row : rows) {
    const auto r = Quarvo(row.args);
    EXPECT_EQ(r.exitCode, 0) << row.args << r.err;
    // A type given with -t that agrees with the residues must draw no remark.
    EXPECT_EQ(r.err, "") << row.args;
    EXPECT_NE(ReadText(dir / "out.nex").find(std::string("FORMAT DATATYPE=") + row.type + " MISSING=? GAP=-;\r\n"),
              std::string::npos)
        << row.args;
  }
  // Forced against the residues: said, and written as asked.
  const auto r = Quarvo("-t dna -o out.nex rna.fas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "quarvo: The sequences look like RNA (record 1 holds U and none holds T), but DNA was chosen\n");
  EXPECT_NE(ReadText(dir / "out.nex").find("DATATYPE=DNA"), std::string::npos);
}

// Names that strict readers refuse: --safe-names mends them with a map back; equal names are
// refused for NEXUS and PHYLIP, not for FASTA; the rest is a remark once on stderr, exit 0.
TEST_F(TQuarvoRun, NamesForStrictReaders) {
  // Records 1 and 3 share a name, record 2 has punctuation in its name and a sequence to be
  // padded, and record 4 holds a ".".
  WriteText(dir / "names.fas", ">Homo sapiens/COI\nACGT\n>it's-a|b\nAC\n>Homo sapiens/COI\nAGGT\n>d\nA.GT\n");
  auto r = Quarvo("--safe-names --names-map map.tsv -o out.nex names.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The "." stays as it is, with a word on stderr.
  EXPECT_EQ(r.err,
            "quarvo: Record 4 (d) holds \".\", which is no residue: NEXUS readers refuse it or take it for the residue "
            "of the first sequence\n");
  // Characters outside letters, digits and _ become _, so it's-a|b turns into it_s_a_b. The second
  // Homo_sapiens_COI would repeat the first and gets _2.
  EXPECT_EQ(ReadText(dir / "out.nex"),
            "#NEXUS\r\nBEGIN TAXA;\r\nDIMENSIONS NTAX=4;\r\nTAXLABELS\r\nHomo_sapiens_COI\r\nit_s_a_b\r\n"
            "Homo_sapiens_COI_2\r\nd\r\n;\r\nEND;\r\n\r\nBEGIN CHARACTERS;\r\nDIMENSIONS NCHAR=4;\r\n"
            "FORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\nHomo_sapiens_COI\tACGT\r\nit_s_a_b\tAC--\r\n"
            "Homo_sapiens_COI_2\tAGGT\r\nd\tA.GT\r\n;\r\nEND;\r\n");
  // The map has a line per record, in record order and with unchanged names too. With equal old
  // names, the order is what tells records 1 and 3 apart.
  EXPECT_EQ(ReadText(dir / "map.tsv"),
            "Homo sapiens/COI\tHomo_sapiens_COI\r\nit's-a|b\tit_s_a_b\r\nHomo sapiens/COI\tHomo_sapiens_COI_2\r\n"
            "d\td\r\n");
  const std::string equal =
      "quarvo: Records 1 and 3 are both named \"Homo sapiens/COI\": NEXUS readers need names that differ "
      "(--safe-names makes them unique)\n";
  // Quoting does not make equal names differ, so -q is refused as well. Only the end of stderr is
  // compared, which leaves room for remarks before the refusal.
  for (const char* args : {"-o refused.nex names.fas", "-q -o refused.nex names.fas"}) {
    r = Quarvo(args);
    EXPECT_EQ(r.exitCode, 1) << args;
    EXPECT_EQ(r.err.substr(r.err.size() - equal.size()), equal) << args;
    EXPECT_FALSE(std::filesystem::exists(dir / "refused.nex")) << args;
  }
  r = Quarvo("-o out.fas names.fas");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(ReadText(dir / "out.fas").find(">Homo sapiens/COI\r\nAGGT"), std::string::npos);

  // Records 2 and 3 both have odd names, yet one remark is expected, naming the first of them.
  WriteText(dir / "odd.fas", ">a\nACGT\n>sp|P1|X\nACGT\n>c d\nACGT\n");
  const std::string hint =
      "quarvo: Names such as \"sp|P1|X\" (record 2) hold other characters than letters, digits and _, which strict "
      "readers refuse: --safe-names makes every name a plain word, -q quotes them\n";
  const struct {
    const char* args;
    std::string err;
  } rows[] = {{"-o out.nex odd.fas", hint}, {"-q -o out.nex odd.fas", ""}, {"--safe-names -o out.nex odd.fas", ""}};
  for (const auto& row : rows) {
    r = Quarvo(row.args);
    EXPECT_EQ(r.exitCode, 0) << row.args;
    EXPECT_EQ(r.err, row.err) << row.args;
  }
}

TEST_F(TQuarvoRun, Phylip) {
  WriteText(dir / "long.fas", ">Homo_sapiens_1\nACGT\n>Homo_sapiens_2\nAC\n>Pan\nA-GT\n");
  auto r = Quarvo("-o out.phy long.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The first line counts records and columns. Names are filled with blanks to the longest plus
  // one: 14 characters for Homo_sapiens_1, so the residues start at the 16th.
  EXPECT_EQ(ReadText(dir / "out.phy"), "3 4\r\nHomo_sapiens_1 ACGT\r\nHomo_sapiens_2 AC--\r\nPan            A-GT\r\n");
  r = Quarvo("-f phylip --phylip-strict --names-map map.tsv -o out.txt long.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Strict names take exactly ten characters with no blank before the residues. Both long names
  // cut to Homo_sapie, so the second gives up two more letters to fit _2: Homo_sap_2.
  EXPECT_EQ(ReadText(dir / "out.txt"), "3 4\r\nHomo_sapieACGT\r\nHomo_sap_2AC--\r\nPan       A-GT\r\n");
  EXPECT_EQ(ReadText(dir / "map.tsv"), "Homo_sapiens_1\tHomo_sapie\r\nHomo_sapiens_2\tHomo_sap_2\r\nPan\tPan\r\n");

  WriteText(dir / "blank.fas", ">a b\nACGT\n>c\nACGT\n");
  // The first row fails on its data with 1, the others on options that do not go together with 2.
  // In the last one the map and the alignment would be written to the same file.
  const struct {
    const char* args;
    int exitCode;
    std::string err;
  } rows[] = {
      {"-o refused.phylip blank.fas", 1,
       "quarvo: The name \"a b\" of record 1 holds a blank, where PHYLIP readers end the name (--safe-names makes "
       "every name a plain word)\n"},
      {"--phylip-strict -o refused.nex a.fas", 2, "quarvo: --phylip-strict applies to PHYLIP output only\n"},
      {"-q -o refused.phy a.fas", 2, "quarvo: -q (--quote-names) applies to NEXUS output only\n"},
      {"--names-map m.tsv -o refused.phy a.fas", 2, "quarvo: --names-map needs --safe-names or --phylip-strict\n"},
      {"--safe-names --names-map refused.phy -o refused.phy a.fas", 2,
       "quarvo: --names-map names the output refused.phy\n"},
  };
  for (const auto& row : rows) {
    r = Quarvo(row.args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.args;
    EXPECT_EQ(r.err.substr(0, row.err.size()), row.err) << row.args;
    EXPECT_FALSE(std::filesystem::exists(dir / "refused.phy")) << row.args;
    EXPECT_FALSE(std::filesystem::exists(dir / "refused.phylip")) << row.args;
  }
  r = Quarvo("--safe-names -o out.phy blank.fas");
  EXPECT_EQ(ReadText(dir / "out.phy"), "2 4\r\na_b ACGT\r\nc   ACGT\r\n");
}

TEST_F(TQuarvoRun, ClustalAndStockholmByteForByte) {
  struct Row {
    const char* args;
    const char* out;
    std::string expected;
  };
  // Both formats need sequences of equal length, so the AC of record b is padded to AC--.
  const std::string clustal = "CLUSTAL multiple sequence alignment\r\n\r\n\r\na      ACGT\r\nb      AC--\r\n";
  const std::string stockholm = "# STOCKHOLM 1.0\r\na ACGT\r\nb AC--\r\n//\r\n";
  const Row rows[] = {
      {"-o out.aln a.fas b.fas", "out.aln", clustal},
      {"-f clustal -o out.txt a.fas b.fas", "out.txt", clustal},
      {"-o out.STO a.fas b.fas", "out.STO", stockholm},
      {"-o out.stk a.fas b.fas", "out.stk", stockholm},
      {"--format stockholm -o out.txt a.fas b.fas", "out.txt", stockholm},
  };
  for (const auto& row : rows) {
    const auto r = Quarvo(row.args);
    EXPECT_EQ(r.exitCode, 0) << row.args << r.err;
    EXPECT_EQ(ReadText(dir / row.out), row.expected) << row.args;
  }
  // A set the format cannot hold is refused and nothing is written.
  WriteText(dir / "named.fas", kNamedFasta);
  const auto r = Quarvo("-o refused.aln named.fas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "quarvo: The name \"Homo_sapiens COI partial\" of record 1 holds a blank, where Clustal readers end the "
            "name (--safe-names makes every name a plain word)\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "refused.aln"));
}

TEST_F(TQuarvoRun, ReadsEveryFormatByItsContent) {
  const std::string fasta = ">a\r\nACGT\r\n>b\r\nAC--\r\n";
  // The same two records in each format, so one FASTA text serves for all. The dots in the
  // Stockholm input are gaps there and come out as -, whereas a "." read from FASTA stays.
  const std::pair<const char*, std::string> inputs[] = {
      {"in.aln", "CLUSTAL W (1.83)\n\na ACGT\nb AC--\n"},
      {"in.sto", "# STOCKHOLM 1.0\na ACGT\nb AC..\n//\n"},
      {"in.phy", " 2 4\na  ACGT\nb  AC--\n"},
      {"in.nex", "#NEXUS\nBEGIN DATA; DIMENSIONS NTAX=2 NCHAR=4; MATRIX a ACGT b AC--; END;\n"},
      {"in.txt", "2 4\na ACGT\nb AC--\n"},  // the name tells nothing
  };
  for (const auto& [name, text] : inputs) {
    WriteText(dir / name, text);
    const auto r = Quarvo(std::string("-f fasta -o - ") + name);
    EXPECT_EQ(r.exitCode, 0) << name << r.err;
    EXPECT_EQ(r.out, fasta) << name;
  }
  // Forced, the format is not told: read as FASTA a PHYLIP file holds no record.
  auto r = Quarvo("--in-format fasta -f fasta -o out.fas in.phy");
  EXPECT_EQ(r.err, std::string("quarvo: ") + quarvo::kNothingLoaded + "\n");
  r = Quarvo("--in-format phylip -f fasta -o - in.txt");
  EXPECT_EQ(r.out, fasta);
  r = Quarvo("--in-format xml -f fasta -o - in.txt");
  EXPECT_EQ(r.exitCode, 2);
  // A malformed file: its name, the line and what was expected; nothing is written.
  WriteText(dir / "bad.aln", "CLUSTAL\n\na AC\nb AC\n\na AC\n");
  r = Quarvo("-o out.fas a.fas bad.aln");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "quarvo: Cannot read bad.aln: line 6: the block of line 6 ends without \"b\"\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.fas"));
}

TEST_F(TQuarvoRun, UnwritableOutputNamesTheFileAndTheReason) {
  const auto r = Quarvo("-o no/such/out.nex a.fas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "quarvo: Cannot write no/such/out.nex: No such file or directory\n");
}

TEST_F(TQuarvoRun, HelpAndVersion) {
  // Help and version need neither input nor -o, and they print to stdout with exit code 0.
  auto r = Quarvo("--help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--remove-gap-columns"), std::string::npos);
  EXPECT_NE(r.out.find("--quote-names"), std::string::npos);
  EXPECT_NE(r.out.find("--safe-names"), std::string::npos);
  EXPECT_NE(r.out.find("--phylip-strict"), std::string::npos);
  r = Quarvo("--version");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("quarvo ") + quarvo::kVersion + "\n");
}

// A large input makes the program start itself again with a huge-page heap: same bytes out.
TEST_F(TQuarvoRun, LargeInputGivesTheSameBytes) {
  std::string fasta, fastaOut;
  for (int i = 0; i < 100; ++i) {
    std::string seq(50000, "ACGT"[i % 4]);
    // Record i has its gap in column i, so records of the same letter still differ and a lost,
    // swapped or shifted one shows. As no column is all gaps, none could be dropped unnoticed.
    seq[static_cast<std::size_t>(i)] = '-';
    fasta += ">s" + std::to_string(i) + "\n" + seq + "\n";
    fastaOut += ">s" + std::to_string(i) + "\r\n" + seq + "\r\n";
  }
  WriteText(dir / "big.fas", fasta);
  // 100 records of 50000 residues make over 5000000 bytes, above the 4194304 asked for here;
  // smaller numbers in the loop would stop the test instead of letting it pass on a small input.
  ASSERT_GT(fasta.size(), 4u << 20);
  const auto r = Quarvo("-o big.out.fas big.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of five megabytes.
  EXPECT_TRUE(ReadText(dir / "big.out.fas") == fastaOut);
}
