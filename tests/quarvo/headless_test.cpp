#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Quarvo.h"
#include "QuarvoFixtures.h"
#include "TestFiles.h"

namespace {
struct TQuarvoRun : ::testing::Test {
  TTempDir dir;
  void SetUp() override {
    WriteText(dir / "a.fas", kFileA);
    WriteText(dir / "b.fas", kFileB);
    WriteText(dir / "gappy.fas", kGappy);
  }
  TRunResult Quarvo(const std::string& args) {
    return RunCommand(dir, "cd '" + dir.Path().string() + "' && " + ToolPath("quarvo") + " " + args);
  }
};
}  // namespace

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
    EXPECT_EQ(ReadText(dir / row.out), row.expected) << row.args;
  }
  auto r = Quarvo("-t protein -o p.NEX a.fas");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(ReadText(dir / "p.NEX").find("FORMAT DATATYPE=PROTEIN MISSING=? GAP=-;\r\n"), std::string::npos);
  r = Quarvo("--type dna -o d.nxs a.fas");
  EXPECT_NE(ReadText(dir / "d.nxs").find("FORMAT DATATYPE=DNA MISSING=? GAP=-;\r\n"), std::string::npos);
}

TEST_F(TQuarvoRun, QuoteNamesOnlyWhenAsked) {
  WriteText(dir / "named.fas", kNamedFasta);
  auto r = Quarvo("-q -o out.nex named.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadText(dir / "out.nex"), kNexusQuoted);
  r = Quarvo("-o out.nex named.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(ReadText(dir / "out.nex").find("TAXLABELS\r\nHomo_sapiens COI partial\r\n"), std::string::npos);
  r = Quarvo("--quote-names -o out.fas named.fas");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.substr(0, 51), "quarvo: -q (--quote-names) applies to NEXUS output ");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.fas"));
}

TEST_F(TQuarvoRun, StandardOutput) {
  const auto r = Quarvo("-f fasta -o - a.fas");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, ">a\r\nACGT\r\n");
}

TEST_F(TQuarvoRun, RefusalsAndTheirExitCodes) {
  WriteText(dir / "none.fas", "no header here\n");
  WriteText(dir / "keep.nex", "old");
  struct Row {
    const char* args;
    int exitCode;
    std::string errStart;
  };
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

TEST_F(TQuarvoRun, ClustalAndStockholmByteForByte) {
  struct Row {
    const char* args;
    const char* out;
    std::string expected;
  };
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
  EXPECT_EQ(r.err, "quarvo: The name \"Homo_sapiens COI partial\" holds a blank, which a Clustal name cannot hold\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "refused.aln"));
}

TEST_F(TQuarvoRun, ReadsEveryFormatByItsContent) {
  const std::string fasta = ">a\r\nACGT\r\n>b\r\nAC--\r\n";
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
  auto r = Quarvo("--help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--remove-gap-columns"), std::string::npos);
  EXPECT_NE(r.out.find("--quote-names"), std::string::npos);
  r = Quarvo("--version");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("quarvo ") + quarvo::kVersion + "\n");
}

// A large input makes the program start itself again with a huge-page heap: same bytes out.
TEST_F(TQuarvoRun, LargeInputGivesTheSameBytes) {
  std::string fasta, fastaOut;
  for (int i = 0; i < 100; ++i) {
    std::string seq(50000, "ACGT"[i % 4]);
    seq[static_cast<std::size_t>(i)] = '-';
    fasta += ">s" + std::to_string(i) + "\n" + seq + "\n";
    fastaOut += ">s" + std::to_string(i) + "\r\n" + seq + "\r\n";
  }
  WriteText(dir / "big.fas", fasta);
  ASSERT_GT(fasta.size(), 4u << 20);
  const auto r = Quarvo("-o big.out.fas big.fas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(ReadText(dir / "big.out.fas") == fastaOut);
}
