// The command line, run as a separate program.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TestFiles.h"

namespace {

// Runs tindra on small FASTA files and checks exit code, stdout, stderr and the files written.
// Each test makes its own THeadless, whose directory holds the input and the outputs, so tests
// share no state but this text. The expected strings follow from it: a is ten columns long, b has
// three and is padded to ten, its small letters come out as capitals, and the LF breaks come out
// as CR LF. The exit codes tell a bad command line (2) from a run that failed (1).
const char* const kAbFasta = ">a\nACGTACGTAC\n>b\nacg\n";

// A fresh directory with the input in it, for one test. dir must stay declared before input, which
// is built from it. Callers of Run put single quotes round paths and round values with blanks, so
// that each stays one argument.
struct THeadless {
  TTempDir dir;
  std::string input = dir / "ab.fas";
  THeadless() { WriteText(input, kAbFasta); }
  TRunResult Run(const std::string& args) {
    std::string command = ToolPath("tindra");
    command.append(" ").append(args);
    return RunCommand(dir, command);
  }
};

// The second replicate goes on with the same stream of draws instead of starting again. Columns 1,
// 1, 9, 3, 3 give AAAGG, then 7, 4, 2, 4, 5 give GTCTA; b has residues in columns 1 to 3 only, so
// its second replicate is --C--.
TEST(TindraHeadless, ReplicatesAreTheWindowsPressesInOrder) {
  THeadless h;
  const auto r = h.Run("-l 5 -n 2 '" + h.input + "'");
  // b is padded as the window pads it; said on stderr, which is no message box: exit 0.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err,
            "tindra: 1 of 2 sequences were shorter than the longest (10 characters) and were padded with - to its "
            "length\n");
  EXPECT_EQ(r.out, ">a\r\nAAAGG\r\n>b\r\nAA-GG\r\n>a\r\nGTCTA\r\n>b\r\n--C--\r\n");
}

// A run without a seed draws 1, 1, 9, 3, 3, so seed 1 gives the same stream one draw later. The
// blank before the 4 is accepted in a length, while one after the number is an error.
TEST(TindraHeadless, SeedIsTheStartingStateAndOutputGoesToTheFile) {
  THeadless h;
  // From state 1 the draws over ten columns go on 1, 9, 3, 3.
  const auto r = h.Run("--seed 1 --length ' 4' -o '" + (h.dir / "out.fas") + "' '" + h.input + "'");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadText(h.dir / "out.fas"), ">a\r\nAAGG\r\n>b\r\nA-GG\r\n");
  // The default length is the alignment's, a standard bootstrap: two entries of 10 characters.
  const auto d = h.Run("'" + h.input + "'");
  // Columns 1, 1, 9, 3, 3, 7, 4, 2, 4, 5, the first ten draws over ten columns.
  EXPECT_EQ(d.out, ">a\r\nAAAGGGTCTA\r\n>b\r\nAA-GG--C--\r\n");
}

// PHYLIP: the replicates as data sets back to back, relaxed unless strict; the draws are FASTA's.
TEST(TindraHeadless, PhylipDataSetsBackToBack) {
  THeadless h;
  // The two names differ only past their tenth character, so cutting them to the ten that strict
  // PHYLIP allows makes them equal: the first becomes Homo_sapie, and the second gives up its last
  // two characters for _2.
  WriteText(h.dir / "named.fas", ">Homo sapiens 1\nACGTACGTAC\n>Homo sapiens 2\nacg\n");
  const std::string padded =
      "tindra: 1 of 2 sequences were shorter than the longest (10 characters) and were padded with - to its length\n";
  // Each data set repeats its header of sequence and column counts. Relaxed rows put one blank
  // after the name; strict rows fill the name to ten characters and start the sequence right after
  // it. The map has one line per record: old name, tab, new name.
  const struct {
    std::string args;
    std::string out;
    std::string map;
  } rows[] = {
      {"-l 5 -n 2 -f phylip '" + h.input + "'", "2 5\r\na AAAGG\r\nb AA-GG\r\n2 5\r\na GTCTA\r\nb --C--\r\n", ""},
      {"-l 5 -f phylip --phylip-strict '" + h.input + "'", "2 5\r\na         AAAGG\r\nb         AA-GG\r\n", ""},
      {"-l 5 --safe-names -f phylip --phylip-strict --names-map '" + (h.dir / "map.tsv") + "' '" +
           (h.dir / "named.fas") + "'",
       "2 5\r\nHomo_sapieAAAGG\r\nHomo_sap_2AA-GG\r\n", "Homo sapiens 1\tHomo_sapie\r\nHomo sapiens 2\tHomo_sap_2\r\n"},
      {"-l 5 --safe-names --names-map '" + (h.dir / "map.tsv") + "' '" + (h.dir / "named.fas") + "'",
       ">Homo_sapiens_1\r\nAAAGG\r\n>Homo_sapiens_2\r\nAA-GG\r\n",
       "Homo sapiens 1\tHomo_sapiens_1\r\nHomo sapiens 2\tHomo_sapiens_2\r\n"},
  };
  for (const auto& row : rows) {
    // Two rows write the same map file, so an old one must not stand in for a map that the next
    // run failed to write.
    std::filesystem::remove(h.dir / "map.tsv");
    const auto r = h.Run(row.args);
    EXPECT_EQ(r.exitCode, 0) << row.args;
    EXPECT_EQ(r.err, padded) << row.args;
    EXPECT_EQ(r.out, row.out) << row.args;
    if (!row.map.empty()) {
      EXPECT_EQ(ReadText(h.dir / "map.tsv"), row.map) << row.args;
    }
  }
  // The extension names the format.
  auto r = h.Run("-l 5 -o '" + (h.dir / "out.phy") + "' '" + h.input + "'");
  EXPECT_EQ(ReadText(h.dir / "out.phy"), "2 5\r\na AAAGG\r\nb AA-GG\r\n");
  // A name PHYLIP readers would split, and two equal ones, are refused; nothing is written.
  WriteText(h.dir / "equal.fas", ">a\nACGT\n>a\nACGA\n");
  // Names that do not suit the format are found in the data and exit with 1; options that do not
  // go together exit with 2.
  const struct {
    std::string args;
    int exitCode;
    std::string err;
  } refused[] = {
      {"-f phylip -o '" + (h.dir / "no.phy") + "' '" + (h.dir / "named.fas") + "'", 1,
       "tindra: The name \"Homo sapiens 1\" of record 1 holds a blank, where PHYLIP readers end the name "
       "(--safe-names makes every name a plain word)\n"},
      {"-o '" + (h.dir / "no.phy") + "' '" + (h.dir / "equal.fas") + "'", 1,
       "tindra: Records 1 and 2 are both named \"a\": PHYLIP readers need names that differ (--safe-names makes "
       "them unique)\n"},
      {"--phylip-strict -o '" + (h.dir / "no.fas") + "' '" + h.input + "'", 2,
       "tindra: --phylip-strict applies to PHYLIP output only\n"},
      {"--names-map m.tsv -o '" + (h.dir / "no.phy") + "' '" + h.input + "'", 2,
       "tindra: --names-map needs --safe-names or --phylip-strict\n"},
  };
  for (const auto& row : refused) {
    r = h.Run(row.args);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.args;
    // Only the start of stderr is compared, so more text may follow the message.
    EXPECT_EQ(r.err.substr(0, row.err.size()), row.err) << row.args;
    EXPECT_FALSE(std::filesystem::exists(h.dir / "no.phy")) << row.args;
    EXPECT_FALSE(std::filesystem::exists(h.dir / "no.fas")) << row.args;
  }
}

// The shards' files joined in order: the single run's file. Shards beyond the replicates are
// empty files.
TEST(TindraHeadless, ShardsJoinToTheSingleRun) {
  THeadless h;
  // The counts cover an even split, uneven ones (10 replicates over 3 or 4 shards), one replicate
  // per shard, and more shards than replicates. 4294967295 is the largest seed that fits 32 bits.
  const struct {
    std::string settings;
    std::uint32_t replicates;
    std::vector<std::uint32_t> shards;
  } cases[] = {
      {"-l 5", 1, {1, 2}},
      {"-l 7", 10, {2, 3, 4, 10, 13}},
      {"-l 1000 --seed 4294967295", 9, {2, 8}},
  };
  for (const auto& c : cases) {
    const std::string settings = c.settings + " -n " + std::to_string(c.replicates) + " ";
    const auto whole = h.Run(settings + "'" + h.input + "'");
    // The whole run is the reference for every shard count below, so the test stops here if it
    // failed.
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    for (const std::uint32_t n : c.shards) {
      std::string joined;
      std::uint32_t empty = 0;
      for (std::uint32_t k = 1; k <= n; ++k) {
        // All shards write to the same path, so each run must replace what the last one left. A
        // shard without replicates must still leave an empty file, or the previous piece would be
        // joined twice.
        const std::string out = h.dir / "shard.fas";
        const auto r = h.Run(settings + "--shard " + std::to_string(k) + "/" + std::to_string(n) + " -o '" + out +
                             "' '" + h.input + "'");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string piece = ReadText(out);
        if (piece.empty()) ++empty;
        joined += piece;
      }
      EXPECT_EQ(joined, whole.out) << settings << n << " shards";
      // With 10 replicates over 13 shards, 3 files are empty; with 10 or fewer shards, none is.
      EXPECT_EQ(empty, n > c.replicates ? n - c.replicates : 0) << settings << n << " shards";
    }
  }
}

TEST(TindraHeadless, MessagesGoToStderrWithExitOneAndNothingWritten) {
  THeadless h;
  // A record with no residues at all is an error, unlike a short one, which is padded.
  WriteText(h.dir / "empty.fas", ">a\nAC\n>b\n");
  const std::string out = h.dir / "out.fas";
  struct TCase {
    std::string args;
    std::string err;
  };
  // A length of -3 reads as a number and fails with exit 1 like any other bad length, not as a
  // usage error. The message for '7 ' repeats the text as given, with its blank before the line
  // break.
  const TCase cases[] = {
      {"-o '" + out + "' '" + (h.dir / "missing.fas") + "'",
       "tindra: Input file " + (h.dir / "missing.fas") + " does not exist\n"},
      {"-l '7 ' -o '" + out + "' '" + h.input + "'", "tindra: Not a valid number: 7 \n"},
      {"-l -3 -o '" + out + "' '" + h.input + "'", "tindra: Resampled sequence must have a length >0!\n"},
      {"-o '" + out + "' '" + (h.dir / "empty.fas") + "'",
       "tindra: Sequence 2 (b) in " + (h.dir / "empty.fas") + " is empty\n"},
      {"-o '" + (h.dir / "none/out.fas") + "' '" + h.input + "'",
       "tindra: Cannot write " + (h.dir / "none/out.fas") + ": No such file or directory\n"},
      // A failure in the middle of writing, not only at the start.
      {"-l 3000000 -o /dev/full '" + h.input + "'", "tindra: Cannot write /dev/full: No space left on device\n"},
  };
  for (const auto& c : cases) {
    const auto r = h.Run(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.args;
    // The whole of stderr is compared, so a failed run must not print the note about padding b
    // either.
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.args;
  }
}

TEST(TindraHeadless, RefusesToWriteOverItsInput) {
  THeadless h;
  const auto r = h.Run("-o '" + h.input + "' '" + h.input + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "tindra: Output file " + h.input + " is also an input\n");
  // A rewritten input would show here, since output has CR LF breaks and b in capitals.
  EXPECT_EQ(ReadText(h.input), kAbFasta);
}

TEST(TindraHeadless, ABadCommandLineIsAUsageError) {
  THeadless h;
  // No in.fas exists in the directory: the arguments must be refused before the input is looked
  // for, as a missing input exits with 1. 4294967296 is one more than the largest seed accepted.
  for (const std::string args : {"-n 0 in.fas", "--seed 4294967296 in.fas", "--seed -1 in.fas", "--bogus in.fas"}) {
    const auto r = h.Run(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
  // Help that was asked for is a success and goes to stdout, while the usage text after a bad
  // argument goes to stderr.
  const auto help = h.Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--replicates"), std::string::npos);
  EXPECT_NE(help.out.find("default: the alignment's length"), std::string::npos);
  EXPECT_EQ(h.Run("--version").out, "tindra 1.0\n");
}

}  // namespace
