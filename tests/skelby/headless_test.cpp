// The built program on the command line: its bytes, exit codes and messages, the plot and the
// progress bar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "RandomAlignment.h"
#include "SkelbyFixtures.h"
#include "SkelbyLiteral.h"
#include "TestFiles.h"

namespace {

// Only the program's path is quoted here. The arguments reach the shell as written, so a caller
// can pass several options in one string but must quote its own paths, patterns and blanks.
std::string Skelby(const std::string& args) { return "'" + ToolPath("skelby") + "' " + args; }

// Single quotes keep blanks and wildcards in a path away from the shell. The path itself must hold
// no single quote, since that would end the quoting early.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The literal form keeps its lines without line ends, so CR LF is added after every line, the last
// one included, to match the bytes the program writes.
std::string Joined(const Ttf& report) {
  std::string text;
  for (std::uint32_t i = 0; i < report.Count; ++i) text += report.Lines[i] + "\r\n";
  return text;
}

// Polylines, polygons and charts of an SVG file, as a real XML parser reads it; "bad" when it
// is not well-formed.
std::string SvgCounts(const TTempDir& dir, const std::string& svg) {
  // ElementTree spells a tag with its namespace in braces, so a bare 'polyline' would match
  // nothing in an SVG file. iter searches the whole tree for the lines and bands, while findall
  // sees only direct children of the root: a group nested inside a chart does not add to the chart
  // count.
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "try:\n"
      "    root = E.parse(sys.argv[1]).getroot()\n"
      "except E.ParseError as e:\n"
      "    print('bad', e); sys.exit()\n"
      "ns = '{http://www.w3.org/2000/svg}'\n"
      "print(len(list(root.iter(ns + 'polyline'))), len(list(root.iter(ns + 'polygon'))), len(root.findall(ns + "
      "'g')))\n";
  WriteText(dir / "count.py", script);
  const TRunResult r = RunCommand(dir, "python3 " + Quoted(dir / "count.py") + " " + Quoted(svg));
  // When the script printed nothing, for example because python3 could not start, its error text
  // is returned instead. The caller's comparison with the expected counts then fails and shows the
  // cause.
  return r.out.empty() ? r.err : r.out.substr(0, r.out.find('\n'));
}

}  // namespace

TEST(SkelbyHeadless, WorkedExampleFromTheExamplesFolder) {
  TTempDir dir;
  // Without -o the report goes to standard output, so the captured text can be compared byte for
  // byte, CR LF included.
  const TRunResult r =
      RunCommand(dir, Skelby("-s 4 -w 4,10 " + Quoted(std::string(KT_SOURCE_DIR) + "/examples/skelby/worked.fas")));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, WorkedReport());
  EXPECT_EQ(r.err, "");
}

TEST(SkelbyHeadless, SameBytesAsTheLiteralFormOnAnyThreadCount) {
  TTempDir dir;
  const std::string fas = dir / "rich.fas";
  RandomAlignment(9, 2500, 5, kRichMix).SaveFasta(fas, false);
  // The set is read back from the saved file, so the literal form works from the same names and
  // sequences as the program does.
  TSeqSet set;
  set.LoadFasta(fas);
  const std::string expected =
      Joined(skelby::literal::BuildMismatchReport(set, 3, {40, 7, 200}, skelby::TSeqType::Nucleotide));
  // 0 is one per core, as the default; more than the cores are not started.
  for (const std::string threads : {"0", "1", "2", "5", "20000"}) {
    // Each thread count writes to its own file, so a run that wrote nothing cannot pass on the
    // output of the run before.
    const std::string out = dir / ("out" + threads + ".txt");
    const TRunResult r =
        RunCommand(dir, Skelby("-j " + threads + " -s 3 -w 40,7,200 -o " + Quoted(out) + " " + Quoted(fas)));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both reports in
    // full.
    EXPECT_TRUE(ReadText(out) == expected) << "threads " << threads;
  }
}

// The shards' files joined in order: the single run's file, whatever the threads of each.
TEST(SkelbyHeadless, ShardsJoinToTheSingleRun) {
  TTempDir dir;
  const std::string fas = dir / "in.fas";
  RandomAlignment(7, 1200, 9, kRichMix).SaveFasta(fas, false);
  const std::string settings = "-s 3 -w 40,7,200 ";
  ASSERT_EQ(RunCommand(dir, Skelby(settings + "-o " + Quoted(dir / "whole.txt") + " " + Quoted(fas))).exitCode, 0);
  const std::string whole = ReadText(dir / "whole.txt");
  // One shard of one must equal a run without --shard. The thread counts vary between the rows
  // because the cut into shards must not depend on them.
  const struct {
    std::uint32_t shards;
    std::string threads;
  } cases[] = {{1, "0"}, {3, "1"}, {4, "2"}, {8, "0"}};
  for (const auto& c : cases) {
    std::string joined;
    for (std::uint32_t k = 1; k <= c.shards; ++k) {
      const std::string shard = std::to_string(k) + "/" + std::to_string(c.shards);
      // All shards reuse this one name, so each must replace what the last one left, and its text
      // has to be appended to the joined report before the next run starts.
      const std::string out = dir / "shard.txt";
      const TRunResult r = RunCommand(
          dir, Skelby(settings + "--shard " + shard + " -j " + c.threads + " -o " + Quoted(out) + " " + Quoted(fas)));
      EXPECT_EQ(r.exitCode, 0) << shard;
      EXPECT_EQ(r.err, "") << shard;
      joined += ReadText(out);
    }
    EXPECT_TRUE(joined == whole) << c.shards << " shards";
  }
}

// A report of two rows in three shards: the last shard is empty, but its file is written.
TEST(SkelbyHeadless, MoreShardsThanRows) {
  TTempDir dir;
  const std::string fas = dir / "in.fas";
  WriteText(fas, kWorkedFasta);
  // The sequences are 10 long, so a window of 10 fits once and gives one row. Naming the length
  // twice gives two blocks of one row each, hence two rows for three shards.
  const TRunResult whole = RunCommand(dir, Skelby("-w 10,10 " + Quoted(fas)));
  ASSERT_EQ(whole.exitCode, 0);
  std::string joined;
  for (const std::string k : {"1", "2", "3"}) {
    const TRunResult r =
        RunCommand(dir, Skelby("-w 10,10 --shard " + k + "/3 -o " + Quoted(dir / k) + " " + Quoted(fas)));
    EXPECT_EQ(r.exitCode, 0) << k;
    // Checked apart from the content, because an empty shard must still leave a file that a later
    // joining step can find.
    EXPECT_TRUE(std::filesystem::exists(dir / k)) << k;
    joined += ReadText(dir / k);
  }
  EXPECT_EQ(ReadText(dir / "3"), "");
  EXPECT_EQ(joined, whole.out);
}

// Exit code 1 stands for values, files or sequences that the run refuses, 2 for a command line
// that is refused as such: "-s 0" gives 1, "-t rna" gives 2. Either way the message goes to stderr
// and standard output stays empty.
TEST(SkelbyHeadless, MessagesAndExitCodes) {
  TTempDir dir;
  const std::string fas = dir / "in.fas";
  WriteText(fas, kWorkedFasta);
  struct TCase {
    std::string args;
    int exitCode;
    std::string err;  // the whole of stderr, or its start for usage errors
  };
  const TCase cases[] = {
      {Quoted(dir / "nope.fas"), 1, "skelby: Input file " + (dir / "nope.fas") + " does not exist\n"},
      {"-w '25 ' " + Quoted(fas), 1, "skelby: Window Length is not an acceptable value\n"},
      {"-w 25, " + Quoted(fas), 1, "skelby: Window Length contains unacceptable value(s)\n"},
      {"-s x " + Quoted(fas), 1, "skelby: Window Step Size is not an acceptable value\n"},
      {"-s 0 " + Quoted(fas), 1, "skelby: Window Step Size must be at least 1\n"},
      {"-s 4294967296 " + Quoted(fas), 1, "skelby: Window Step Size 4294967296 exceeds the largest step 4294967295\n"},
      {"-w 2,-1 " + Quoted(fas), 1, "skelby: Window Length -1 must be at least 1\n"},
      {"-w 11 " + Quoted(fas), 1, "skelby: Window Length 11 exceeds the sequence length 10\n"},
      {"-w 4 -o " + Quoted(dir / "missing/out.txt") + " " + Quoted(fas), 1,
       "skelby: Cannot write " + (dir / "missing/out.txt") + ": No such file or directory\n"},
      {"-o " + Quoted(fas) + " " + Quoted(fas), 1, "skelby: Output file " + fas + " is also an input\n"},
      {"-w 4 --plot " + Quoted(fas) + " " + Quoted(fas), 1, "skelby: Output file " + fas + " is also an input\n"},
      // The chart would silently replace the report.
      {"-w 4 -o " + Quoted(dir / "out.txt") + " --plot " + Quoted(dir / "./out.txt") + " " + Quoted(fas), 2,
       "skelby: Plot file " + (dir / "./out.txt") + " is also the output file\n"},
      {"-t rna " + Quoted(fas), 2, "skelby: "},
      {"--shard 1/2 -o " + Quoted(dir / "out.txt") + " --plot " + Quoted(dir / "chart.svg") + " " + Quoted(fas), 2,
       "skelby: --plot: not with --shard: the chart needs the whole report\n"},
      {"-w 4 -o " + Quoted(dir / "out.txt") + " --plot " + Quoted(dir / "chart.svg") +
           " --plot-pairs 's1:s2,s?:nobody' " + Quoted(fas),
       1, "skelby: --plot-pairs: no pair of sequences matches s?:nobody\n"},
      {"--plot " + Quoted(dir / "chart.svg") + " --plot-measure all " + Quoted(fas), 2, "skelby: --plot-measure: "},
      {"--plot-pairs s1:s2 " + Quoted(fas), 2, "skelby: --plot-pairs requires --plot"},
      {"-j 1.5 " + Quoted(fas), 2, "skelby: --threads: not a whole number: 1.5\n"},
      {"-j -1 " + Quoted(fas), 2, "skelby: --threads: not in the range 0 to 4294967295: -1\n"},
      {"--bogus " + Quoted(fas), 2, "skelby: "},
      {"-s 4", 2, "skelby: "},
  };
  for (const TCase& c : cases) {
    const TRunResult r = RunCommand(dir, Skelby(c.args));
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
    // With exit code 2 the usage text follows the message, so only as many characters as the
    // expected text has are compared. With exit code 1 the count is npos and the whole of stderr
    // must match, which also rules out further output.
    EXPECT_EQ(r.err.substr(0, c.exitCode == 2 ? c.err.size() : std::string::npos), c.err) << c.args;
    if (c.exitCode == 2) {
      EXPECT_NE(r.err.find("Usage"), std::string::npos) << c.args;
    }
    EXPECT_EQ(r.out, "") << c.args;
  }
  // Two of the cases name the input as the report or as the chart. It must come through unchanged,
  // so the refusal has to come before the file is opened for writing.
  EXPECT_EQ(ReadText(fas), kWorkedFasta);
  // Several refused cases name these two files, so finding either one here would mean that a run
  // began writing before its checks were done.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "chart.svg"));

  const TRunResult version = RunCommand(dir, Skelby("--version"));
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "skelby 0.03\n");
  const TRunResult help = RunCommand(dir, Skelby("--help"));
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--window"), std::string::npos);
}

// The chart would silently replace the report: refused under every spelling of the report's
// name, also before the report is there.
TEST(SkelbyHeadless, ThePlotNamingTheReportIsRefused) {
  TTempDir dir;
  WriteText(dir / "in.fas", kWorkedFasta);
  std::filesystem::create_directory(dir / "sub");
  // A link to its own folder makes here/r.txt another path to r.txt, which comparing the names as
  // text would not reveal.
  std::filesystem::create_symlink(".", dir / "here");
  // The target does not exist yet, so the two names can be matched only by following the link
  // itself, not by comparing two existing files.
  std::filesystem::create_symlink("r.txt", dir / "dangling");
  const std::string plots[] = {"./r.txt", dir / "r.txt", "sub/../r.txt", "here/r.txt", "dangling"};
  for (const std::string& plot : plots) {
    // The cd makes the relative names resolve inside the temporary folder, where the links and the
    // input are.
    const TRunResult r = RunCommand(
        dir, "cd " + Quoted(dir.Path().string()) + " && " + Skelby("-w 3 --plot " + Quoted(plot) + " -o r.txt in.fas"));
    EXPECT_EQ(r.exitCode, 2) << plot;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "skelby: Plot file " + plot + " is also the output file\n");
    EXPECT_NE(r.err.find("Usage"), std::string::npos) << plot;
    // Checked in every round, so each spelling is tried while the report is still absent.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.txt")) << plot;
  }
  // The report on standard output, by default or by name, and the chart there too.
  for (const std::string plot : {"-", "/dev/stdout", "/proc/self/fd/1"}) {
    // The empty text leaves the report on standard output by default. Each of the three outputs is
    // paired with each spelling of the plot, nine runs in all.
    for (const std::string out : {"", "-o - ", "-o /dev/stdout "}) {
      const TRunResult r = RunCommand(dir, Skelby("-w 3 --plot " + plot + " " + out + Quoted(dir / "in.fas")));
      EXPECT_EQ(r.exitCode, 2) << plot << " " << out;
      EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "skelby: Plot file " + plot + " is also the output file\n");
      EXPECT_EQ(r.out, "") << plot << " " << out;
    }
  }
}

TEST(SkelbyHeadless, ProteinAndDefaults) {
  TTempDir dir;
  const std::string fas = dir / "in.fas";
  // The sequences differ only at position 30. With length 25 the windows starting at 1 to 5 end at
  // 29 or before, and only the one starting at 6 reaches the N.
  WriteText(fas, ">p\n" + std::string(30, 'K') + "\n>q\n" + std::string(29, 'K') + "N\n");
  const TRunResult r = RunCommand(dir, Skelby("-t protein " + Quoted(fas)));
  EXPECT_EQ(r.exitCode, 0);
  // Step 1 and length 25 by default: windows at 1 to 6, the N only in the last.
  EXPECT_EQ(r.out.substr(0, r.out.find('\r')), "Protein. Windows= 25 SeqLength= 30.");
  // One mismatch in 25 positions is 0.04, which as a float prints as 0.039999999 with nine
  // decimals. There are no gaps, so both measures agree, and the window is full, so its start
  // carries no mark.
  EXPECT_NE(r.out.find("\r\n6\t0.039999999\t0.039999999\r\n"), std::string::npos) << r.out;
}

TEST(SkelbyHeadless, PlotIsWellFormedWithOneLinePerPairAndTheAverage) {
  TTempDir dir;
  struct TCase {
    std::uint32_t seqs;
    std::string lengths;
    std::string counts;  // polylines, polygons, charts
    std::string more = {};
  };
  // Lines are counted over all charts: three sequences give 3 pairs plus the average, 4 lines in
  // each of 3 charts, 12 in all. The picked case matches seq2:seq3, seq10:seq4 and seq11:seq4, so
  // 3 lines and the average, with no band.
  const TCase cases[] = {
      {2, "10,50", "2 0 2"},     // one pair per chart, no average
      {3, "4,10,60", "12 0 3"},  // three named pairs and the average per chart
      {12, "25", "67 1 1"},      // 66 faint pairs, the average and the band of their range
      {26, "25", "1 1 1"},       // 325 pairs: only the band and the average
      // Three of 66 pairs picked are named; both measures double every line and the band.
      {12, "25", "4 0 1", "--plot-pairs 'seq2:seq3,seq1[01]:seq4'"},
      {12, "25", "134 2 1", "--plot-measure both"},
      {26, "25", "2 2 1", "--plot-measure both"},
      // Ten names against the 25 others, less the 45 pairs among them counted twice: 205 faint.
      {26, "25", "206 1 1", "--plot-pairs 'seq1?:*'"},
  };
  for (const TCase& c : cases) {
    const TSeqSet random = RandomAlignment(c.seqs, 3000, c.seqs, kRealisticMix);
    TSeqSet set;
    // The alignment is copied record by record only to give the first sequence an awkward name.
    // XML 1.0 does not allow such a control byte even when escaped, so a name written as it stands
    // would make SvgCounts answer "bad".
    for (const auto& s : random.Seqs) {
      // The first name: markup, a control byte, bytes that are no UTF-8.
      set.AddSeq(set.Count == 0 ? "a&b <c> \"d\" \x01 \xff\xfe caf\xc3\xa9" : s.Name, s.RawSeq, s.Seq);
    }
    set.SaveFasta(dir / "in.fas", false);
    const std::string svg = dir / "plot.svg";
    const TRunResult r = RunCommand(dir, Skelby("-s 7 -w " + c.lengths + " --plot " + Quoted(svg) + " " + c.more +
                                                " -o " + Quoted(dir / "out.txt") + " " + Quoted(dir / "in.fas")));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SvgCounts(dir, svg), c.counts) << c.seqs << " sequences " << c.more;
  }
}

TEST(SkelbyHeadless, ProgressBarOnlyOnATerminal) {
  TTempDir dir;
  const std::string fas = dir / "in.fas";
  RandomAlignment(6, 2000, 1, kRealisticMix).SaveFasta(fas, false);
  const std::string tool = ToolPath("skelby");
  const std::string out = dir / "out.txt";
  int terminal = -1;
  // forkpty gives the child a new terminal as its standard input, output and error, and the parent
  // the other end of it. The report goes to a file through -o, so what arrives here is the bar
  // alone.
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) GTEST_SKIP() << "no terminal can be opened here: " << std::strerror(errno);
  // execl returns only when it fails. The child then leaves by _exit, which skips the exit
  // handlers and buffered output copied from the test process, and the 127 makes the status check
  // below fail.
  if (child == 0) {
    ::execl(tool.c_str(), tool.c_str(), "-o", out.c_str(), fas.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string seen;
  char buf[4096];
  // Reading comes before waitpid, because a child that fills the terminal's buffer would block and
  // never end. On Linux the read fails with EIO once the child has closed its end, so an error
  // ends the loop just as 0 does.
  for (ssize_t n; (n = ::read(terminal, buf, sizeof buf)) > 0;) seen.append(buf, static_cast<std::size_t>(n));
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // rfind with position 0 can match only at the very start, so this asks whether the output begins
  // with the bar.
  EXPECT_EQ(seen.rfind("\rskelby: [", 0), 0u) << seen;
  EXPECT_NE(seen.find("] 100%"), std::string::npos) << seen;
  // The last four bytes are a carriage return and the sequence that erases to the end of the line,
  // so the finished bar leaves a blank line behind.
  EXPECT_EQ(seen.substr(seen.size() - 4), "\r\033[K") << seen;

  // Not a terminal: not a byte.
  const TRunResult r = RunCommand(dir, Skelby("-o " + Quoted(out) + " " + Quoted(fas)));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

// Options of the matrix that cannot go together, or without it: a usage error naming them,
// nothing written.
TEST(SkelbyHeadlessMatrix, RefusesOptionsThatDoNotGoTogether) {
  TTempDir dir;
  const std::string fas = dir / "in.fas";
  WriteText(fas, kWorkedFasta);
  // The quotes close before the extension is added. The shell joins 'path/m'.phy into one word, so
  // one base name serves for every extension.
  const std::string m = Quoted(dir / "m");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--matrix " + m + ".txt", "cannot tell the matrix format from the name"},
      {"--matrix " + m + ".phy -w 10", "--window: not with --matrix or --heatmap"},
      {"--matrix " + m + ".phy -s 2", "--step: not with --matrix or --heatmap"},
      {"--matrix " + m + ".phy -o " + m + ".txt", "--output: not with --matrix or --heatmap"},
      {"--measure gaps", "--measure: only with --matrix or --heatmap"},
      {"--gaps complete -w 4", "--gaps: only with --matrix or --heatmap"},
      {"--matrix " + m + ".phy --shard 1/2", "--shard: not with the square matrix"},
      {"--matrix " + m + ".tsv --heatmap " + m + ".svg --shard 1/2", "--shard: not with --heatmap"},
      {"--matrix " + m + ".tsv --names-map " + m + ".map", "--names-map: only with a PHYLIP matrix"},
      {"--matrix " + m + ".tsv --order cluster", "--order: only with --heatmap"},
      {"--matrix " + m + ".phy --heatmap " + m + ".phy", "is named for two outputs"},
  };
  for (const auto& [args, reason] : cases) {
    SCOPED_TRACE(args);
    const TRunResult r = RunCommand(dir, Skelby(args + " " + Quoted(fas)));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, testing::HasSubstr(reason));
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "m.phy"));
  EXPECT_FALSE(std::filesystem::exists(dir / "m.tsv"));
}

// The format follows the name's extension, in any case; --matrix-format overrides it.
TEST(SkelbyHeadlessMatrix, FormatFollowsTheExtension) {
  TTempDir dir;
  const std::string fas = dir / "in.fas";
  WriteText(fas, kWorkedFasta);
  struct TCase {
    std::string file, options, start;
  };
  // The square form pads a name to ten characters and puts a blank before each value; the lower
  // triangle's first row has a name and no values. 0.194444448 is the S-Gaps value of s1/s2 over
  // the whole length: 1 for A against T and 0.75 for C against N, over the 9 columns without a
  // gap.
  const std::vector<TCase> cases = {{"m.phy", "", "    3\r\ns1         0.000000000 0.194444448"},
                                    {"m.DIST", "", "    3\r\ns1         0.000000000 0.194444448"},
                                    {"m.tsv", "", "name1\t"},
                                    {"m.tsv", "--matrix-format lower", "    3\r\ns1        \r\n"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file + " " + c.options);
    const TRunResult r =
        RunCommand(dir, Skelby("--matrix " + Quoted(dir / c.file) + " " + c.options + " " + Quoted(fas)));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadText(dir / c.file).substr(0, c.start.size()), c.start);
  }
}

// The checks of "Work" that concern the alignment, in its words, and the one of complete
// deletion: a message, exit 1, nothing written.
TEST(SkelbyHeadlessMatrix, RefusedAlignmentsWriteNothing) {
  TTempDir dir;
  // In the last alignment column 1 has its gap in b and column 2 in a, so dropping every column
  // with a gap leaves none, although neither sequence is all gaps.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {">a\nAC\n", "skelby: Need at least 2 seqs for this operation!\n"},
      {">a\nAC\n>b\nACG\n", "skelby: FAS Entries are not of identical length!\n"},
      {">a\nA-\n>b\n-C\n", "skelby: Every column holds a gap: complete deletion leaves nothing to compare\n"},
  };
  for (const auto& [fasta, message] : cases) {
    SCOPED_TRACE(fasta);
    WriteText(dir / "in.fas", fasta);
    const TRunResult r =
        RunCommand(dir, Skelby("--matrix " + Quoted(dir / "m.tsv") + " --gaps complete " + Quoted(dir / "in.fas")));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, message);
    EXPECT_FALSE(std::filesystem::exists(dir / "m.tsv"));
  }
}

// The names map leads from the names as read to those of the PHYLIP rows.
TEST(SkelbyHeadlessMatrix, NamesMapMatchesTheRows) {
  TTempDir dir;
  WriteText(dir / "in.fas", ">Homo sapiens 1\nACGT\n>Homo sapiens 2\nACGA\n");
  // A matrix sent to standard output has no extension to tell its format, so --matrix-format has
  // to name it.
  const TRunResult r = RunCommand(dir, Skelby("--matrix - --matrix-format lower --names-map " +
                                              Quoted(dir / "names.map") + " " + Quoted(dir / "in.fas")));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Names are cut to ten characters with blanks turned into underscores, which would make both
  // Homo_sapie. The second is told apart by its number: eight characters and _2, ten again. One of
  // the four positions differs, hence 0.25.
  EXPECT_EQ(r.out, "    2\r\nHomo_sapie\r\nHomo_sap_2 0.250000000\r\n");
  EXPECT_EQ(ReadText(dir / "names.map"), "Homo sapiens 1\tHomo_sapie\r\nHomo sapiens 2\tHomo_sap_2\r\n");
}
