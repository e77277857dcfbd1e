// The command line, run as a separate program on the example files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "HtmlReader.h"
#include "RtfReader.h"
#include "SvgReader.h"
#include "TestFiles.h"

namespace {

const std::string kExamples = std::string(KT_SOURCE_DIR) + "/examples/veltra/";
const std::string kAlignment = kExamples + "promoters.fas";
const std::string kScores = kExamples + "scores.txt";
const std::string kSites = kExamples + "sites.txt";

struct THeadless {
  TTempDir dir;
  TRunResult Run(const std::string& args) { return RunCommand(dir, ToolPath("veltra") + " " + args); }
  static std::string Inputs(const std::string& scores = kScores) {
    return ShellQuoted(kAlignment) + " " + ShellQuoted(scores) + " " + ShellQuoted(kSites);
  }
};

const TRgb kYellow{0xFF, 0xFF, 0x00};

// The columns (from 1) of human's line that carry a yellow background.
std::string YellowColumns(const TRtfContent& rtf) {
  std::string marks;
  const auto& human = rtf.Formats[0];
  for (std::size_t c = rtf.Lines[0].find('\t') + 1; c + 1 < human.size(); ++c)
    marks.push_back(human[c].BackColor == kYellow ? 'Y' : '.');
  return marks;
}

TEST(VeltraHeadless, ExampleIsAnnotatedAsRtfOnStandardOutput) {
  THeadless h;
  const auto r = h.Run(THeadless::Inputs());
  ASSERT_EQ(r.err, "");
  EXPECT_EQ(r.exitCode, 0);
  const TRtfContent rtf = ReadRtfStrict(r.out);
  EXPECT_EQ(rtf.FontName, "Courier New");
  ASSERT_GE(rtf.Lines.size(), 5u);
  EXPECT_EQ(rtf.Lines[0], "human> \tGCTAAAGATATAAACATAACATACACGTCAGGGCGGAACTTGTTGGCCCACACGTGATCGCTTAAGGGTTAA");
  // Both criteria ticked: windows 1-12, 7-18, 19-30, 25-36, 43-54 and 61-72 are below both
  // thresholds ("N/A" in ML reads as -1).
  EXPECT_EQ(YellowColumns(rtf),
            std::string(36, 'Y') + "......" + std::string(12, 'Y') + "......" + std::string(12, 'Y'));
}

// The plain view of the examples: each sequence's line, then its label lines.
const char* const kExampleText =
    "human> \tGCTAAAGATATAAACATAACATACACGTCAGGGCGGAACTTGTTGGCCCACACGTGATCGCTTAAGGGTTAA\n"
    "human> \t........TATA..................Sp1.................Ebox..................\n"
    "human> \t...........FP1..........................................................\n"
    "chimp> \tGCTAAAGATATAAGCAGAACATACACGTCAGGGCGGAACTTGTTGGCCCACACGGGATCGCTTAAGGGTTAA\n"
    "chimp> \t........TATA......................................Ebox..................\n"
    "mouse> \tGCTAAAGATATAAACATAACATACACGTCAGGGCGTAAC---TTGGCCCACACGTGATCGCTTAAGGGTTAA\n"
    "mouse> \t..............................Sp1.................Ebox..................\n"
    "rat> \tGCTAAAGATATAAATATAACATAGTCGTCACGGCGGAAC---TTGGCCCACACCAGATCGCTTCAGGGTTAA\n"
    "rat> \t..............................Sp1....FP2................................\n"
    "chicken> \tGCTAAAGATTTAAACATAA--TAGATGTCAGGTGGGAACTTTGTGGGCAACACGTGATC----AAGGGTTCA\n"
    "chicken> \t........TATA.....gap..........Sp1.............FP3.Ebox..................\n";

const std::size_t kExampleLines = 11;

TEST(VeltraHeadless, TextIsTheViewAndMatchesTheRtfLines) {
  THeadless h;
  const auto text = h.Run("--text " + THeadless::Inputs());
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(text.out, kExampleText);
  const std::string out = h.dir / "out.rtf";
  const auto rtf = h.Run("-o " + ShellQuoted(out) + " " + THeadless::Inputs());
  EXPECT_EQ(rtf.exitCode, 0);
  EXPECT_EQ(rtf.out, "");
  std::string lines;
  for (const auto& line : ReadRtfStrict(ReadText(out)).Lines) lines += line + "\n";
  EXPECT_EQ(lines, kExampleText);
}

TEST(VeltraHeadless, BlocksOfColumnsWithTheirNumbers) {
  THeadless h;
  const auto r = h.Run("--block 60 --format text " + THeadless::Inputs());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitCode, 0);
  // Two blocks of the five sequences and their label lines, a blank line between them; the
  // labels stay under their residues, the numbers take the width of the largest, 72.
  const std::string expected =
      "human> \t 1 GCTAAAGATATAAACATAACATACACGTCAGGGCGGAACTTGTTGGCCCACACGTGATCG 60\n"
      "human> \t   ........TATA..................Sp1.................Ebox......\n"
      "human> \t   ...........FP1" +
      std::string(46, '.') +
      "\n"
      "chimp> \t 1 GCTAAAGATATAAGCAGAACATACACGTCAGGGCGGAACTTGTTGGCCCACACGGGATCG 60\n";
  EXPECT_EQ(r.out.substr(0, expected.size()), expected);
  EXPECT_NE(r.out.find("\n\nhuman> \t61 CTTAAGGGTTAA 72\nhuman> \t   ............\n"), std::string::npos);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 11 * 2 + 1);
  // A name ending in .txt asks for the same text.
  const std::string named = h.dir / "view.txt";
  EXPECT_EQ(h.Run("--block 60 -o " + ShellQuoted(named) + " " + THeadless::Inputs()).exitCode, 0);
  EXPECT_EQ(ReadText(named), r.out);
}

// The same view as RTF, as HTML and as SVG, whole and in blocks, with the key and without:
// every character of every line read back from the page and from the picture has the colours
// and styles that it has in the RTF. The page and the picture carry the key unless told not to,
// the RTF only when told to.
TEST(VeltraHeadless, HtmlAndSvgShowEveryCharacterAsTheRtfDoes) {
  THeadless h;
  for (const std::string block : {"", "--block 60 ", "--block 7 "}) {
    for (const bool legend : {true, false}) {
      const std::string options = block + (legend ? "" : "--no-legend ");
      const std::string page = h.dir / "view.html", picture = h.dir / "view.SVG";
      const auto html = h.Run(options + "-o " + ShellQuoted(page) + " " + THeadless::Inputs());
      const auto svg = h.Run(options + "-o " + ShellQuoted(picture) + " " + THeadless::Inputs());
      const auto rtf = h.Run(block + (legend ? "--legend " : "") + THeadless::Inputs());
      ASSERT_EQ(html.exitCode, 0) << html.err;
      ASSERT_EQ(svg.exitCode, 0) << svg.err;
      ASSERT_EQ(rtf.exitCode, 0) << rtf.err;
      // --format says what the name's extension would.
      EXPECT_EQ(h.Run(options + "--format html " + THeadless::Inputs()).out, ReadText(page)) << options;
      EXPECT_EQ(h.Run(options + "--format svg " + THeadless::Inputs()).out, ReadText(picture)) << options;
      const THtmlContent shown = ReadHtmlStrict(ReadText(page));
      const TRtfContent written = ReadRtfStrict(rtf.out);
      EXPECT_EQ(written.Lines.back().starts_with("Struck out: "), legend) << options;
      ASSERT_EQ(shown.Lines, written.Lines) << options;
      for (std::size_t line = 0; line < written.Lines.size(); ++line) {
        EXPECT_EQ(shown.Formats[line],
                  std::vector<TShownFormat>(written.Formats[line].begin(), written.Formats[line].end() - 1))
            << options << line;
      }
      const TSvgContent drawn = ReadSvgStrict(ReadText(picture));
      EXPECT_EQ(drawn.Title, "Veltra 0.01");
      ASSERT_EQ(drawn.Rows.size(), written.Lines.size()) << options;
      EXPECT_EQ(drawn.Rows, CellsOf(written, static_cast<std::size_t>(shown.TabSize), drawn.Columns)) << options;
    }
  }
  // --format wins over the name.
  const std::string named = h.dir / "named.html";
  EXPECT_EQ(h.Run("--format rtf -o " + ShellQuoted(named) + " " + THeadless::Inputs()).exitCode, 0);
  EXPECT_EQ(ReadText(named).substr(0, 6), "{\\rtf1");
}

// The key after the view, as the text shows it, for the criteria ticked; in the RTF each set's
// name carries the mark its sites have in the view.
TEST(VeltraHeadless, TheKeySaysWhatEachMarkMeans) {
  THeadless h;
  const std::string sets =
      "\nKey:\n"
      "TATA-box: binding sites underlined in #0000ff\n"
      "Sp1: binding sites underlined in #00ff00\n"
      "E-box: binding sites underlined in #ff0000\n"
      "Footprint: binding sites underlined in #00ffff\n";
  const std::string marks = "Bold: the residue matches its site\nStruck out: the residue differs from its site\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "Conserved window: ML < 0.050 and Cons < 3.000\n"},
      {"-c Cons --threshold Cons=2.5 ", "Conserved window: Cons < 2.500\n"},
      {"-c '' ", "Conserved window: none marked, no criterion ticked\n"},
  };
  for (const auto& [options, windows] : cases) {
    const auto r = h.Run(options + "--legend --text " + THeadless::Inputs());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kExampleText + sets + windows + marks) << options;
  }
  EXPECT_EQ(h.Run("--text " + THeadless::Inputs()).out, kExampleText);

  const TRtfContent rtf = ReadRtfStrict(h.Run("--legend " + THeadless::Inputs()).out);
  ASSERT_EQ(rtf.Lines.size(), kExampleLines + 9);
  // human's TATA site starts at residue 9, Sp1's GGGCGG at 31, the conserved window at 1.
  const std::size_t body = rtf.Lines[0].find('\t') + 1;
  const auto& human = rtf.Formats[0];
  const auto& key = rtf.Formats;
  EXPECT_EQ(key[kExampleLines + 2][0], (TShownFormat{human[body + 8].Color, std::nullopt, 4}));
  EXPECT_EQ(key[kExampleLines + 3][0], (TShownFormat{human[body + 30].Color, std::nullopt, 4}));
  EXPECT_NE(key[kExampleLines + 2][0].Color, key[kExampleLines + 3][0].Color);
  EXPECT_EQ(key[kExampleLines + 6][0].BackColor, human[body].BackColor);
  EXPECT_EQ(key[kExampleLines + 6][0].BackColor, kYellow);
  EXPECT_EQ(key[kExampleLines + 7][0].Style, 1);
  EXPECT_EQ(key[kExampleLines + 8][0].Style, 8);
}

TEST(VeltraHeadless, CriteriaAndThresholdsChooseTheWindows) {
  THeadless h;
  struct TCase {
    std::string options;
    std::string yellow;
  };
  const std::string none(72, '.');
  const TCase cases[] = {
      // Cons alone below 3.0: also 13-24 (3.9 no), 49-60 (3.1 no); the same windows as both.
      {"-c Cons", std::string(36, 'Y') + "......" + std::string(12, 'Y') + "......" + std::string(12, 'Y')},
      // Below 2.5: 1-12 (1.9), 7-18 (2.4), 25-36 (2.2).
      {"-c Cons --threshold Cons=2.5", std::string(18, 'Y') + "......" + std::string(12, 'Y') + std::string(36, '.')},
      // The last threshold given holds; ML's threshold plays no part when it is not ticked.
      {"-c Cons --threshold Cons=9 --threshold 'Cons= 2.5' --threshold ML=-5",
       std::string(18, 'Y') + "......" + std::string(12, 'Y') + std::string(36, '.')},
      // ML alone at -1 + a hair: only the "N/A" windows 19-30 and 55-66 are below it.
      {"-c ML --threshold ML=-0.999",
       std::string(18, '.') + std::string(12, 'Y') + std::string(24, '.') + std::string(12, 'Y') + std::string(6, '.')},
      {"-c ''", none},
  };
  for (const auto& c : cases) {
    const auto r = h.Run(c.options + " " + THeadless::Inputs());
    EXPECT_EQ(r.err, "") << c.options;
    EXPECT_EQ(r.exitCode, 0) << c.options;
    EXPECT_EQ(YellowColumns(ReadRtfStrict(r.out)), c.yellow) << c.options;
  }
}

TEST(VeltraHeadless, MessagesGoToStderr) {
  THeadless h;
  const std::string out = h.dir / "out.rtf";
  const std::string missing = h.dir / "missing.txt";
  WriteText(h.dir / "broken.txt", "[SCORES]\nScoreNames = A\n");
  struct TCase {
    std::string args;
    std::string err;
    int exitCode;
    bool written;
  };
  const TCase cases[] = {
      {ShellQuoted(kAlignment) + " " + ShellQuoted(missing) + " " + ShellQuoted(kSites),
       "veltra: No such file: " + missing + "\nveltra: Missing file(s)!\n", 1, false},
      {"-c Cons,Nope " + THeadless::Inputs(), "veltra: No conservation criterion Nope in " + kScores + "\n", 1, false},
      {"--threshold Nope=1 " + THeadless::Inputs(), "veltra: No conservation criterion Nope in " + kScores + "\n", 1,
       false},
      // The edit's own check: the run goes on and the view is written.
      {"--threshold Cons=0,5 " + THeadless::Inputs(), "veltra: Not a number\n", 1, true},
      // A reader's failure is reported and the annotation goes on without its data.
      {THeadless::Inputs(h.dir / "broken.txt"), "veltra: NSummaryStats definition not found\n", 1, true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(out);
    const auto r = h.Run("-o " + ShellQuoted(out) + " " + c.args);
    EXPECT_EQ(r.err, c.err) << c.args;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(std::filesystem::exists(out), c.written) << c.args;
  }
  const auto unwritable = h.Run("-o " + ShellQuoted(h.dir / "none/out.rtf") + " " + THeadless::Inputs());
  EXPECT_EQ(unwritable.err, "veltra: Cannot write " + (h.dir / "none/out.rtf") + ": No such file or directory\n");
  EXPECT_EQ(unwritable.exitCode, 1);
  // The output named as an input is refused before anything is read.
  WriteText(h.dir / "sites.txt", ReadText(kSites));
  const std::string before = ReadText(h.dir / "sites.txt");
  const auto same = h.Run("-o " + ShellQuoted(h.dir / "sites.txt") + " " + ShellQuoted(kAlignment) + " " +
                          ShellQuoted(kScores) + " " + ShellQuoted(h.dir / "sites.txt"));
  EXPECT_EQ(same.err, "veltra: Output file " + (h.dir / "sites.txt") + " is also an input\n");
  EXPECT_EQ(same.exitCode, 1);
  EXPECT_EQ(ReadText(h.dir / "sites.txt"), before);
}

// An input that is there but cannot be read is refused up front in the words of every tool,
// in any of the three places.
TEST(VeltraHeadless, InputsThatCannotBeRead) {
  THeadless h;
  const std::string folder = h.dir / "folder";
  std::filesystem::create_directory(folder);
  const std::string fifo = h.dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string name;
    std::string reason;
  } unreadable[] = {
      {folder, "Is a directory"},
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
  };
  const std::string out = h.dir / "out.rtf";
  for (const auto& u : unreadable) {
    for (int place = 0; place < 3; ++place) {
      std::string inputs[] = {kAlignment, kScores, kSites};
      inputs[place] = u.name;
      // The guard only ends a run that would wait on the FIFO.
      const auto r =
          RunCommand(h.dir, "timeout 60 " + ToolPath("veltra") + " -o " + ShellQuoted(out) + " " +
                                ShellQuoted(inputs[0]) + " " + ShellQuoted(inputs[1]) + " " + ShellQuoted(inputs[2]));
      EXPECT_EQ(r.exitCode, 1) << u.name << " " << place;
      EXPECT_EQ(r.err, "veltra: Cannot read " + u.name + ": " + u.reason + "\n") << place;
      EXPECT_FALSE(std::filesystem::exists(out));
    }
  }
}

TEST(VeltraHeadless, ALabelStackTheMachineCannotHoldEndsTheRunAtOnce) {
#ifdef KT_SANITIZED
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
  // Labels stacked at one column of a 200,000-column sequence, each a label line of 200,000
  // characters, under an address space of 600 MB: 100 lines fit, 10,000 (2 GB) do not.
  THeadless h;
  const std::string sequence(200000, 'A');
  WriteText(h.dir / "long.fas", ">s\n" + sequence + "\n");
  const std::string out = h.dir / "out.rtf";
  for (const int labels : {100, 10000}) {
    std::string sites = "[TF]\nName = Stack\nMatchType = length\n[[TABLE]]\n";
    for (int k = 0; k < labels; ++k) sites += "s 100000 L 1\n";
    WriteText(h.dir / "sites.txt", sites + "*\n");
    std::filesystem::remove(out);
    const auto r = RunCommand(h.dir, "ulimit -v 600000 && " + ToolPath("veltra") + " --text -o " + ShellQuoted(out) +
                                         " " + ShellQuoted(h.dir / "long.fas") + " " + ShellQuoted(kScores) + " " +
                                         ShellQuoted(h.dir / "sites.txt"));
    const bool fits = labels == 100;
    EXPECT_EQ(r.err, fits ? "" : "veltra: Not enough memory to annotate\n") << labels;
    EXPECT_EQ(r.exitCode, fits ? 0 : 1) << labels;
    EXPECT_EQ(std::filesystem::exists(out), fits) << labels;
  }
}

TEST(VeltraHeadless, UsageErrors) {
  THeadless h;
  for (const std::string& args :
       {"--threshold Cons " + THeadless::Inputs(), ShellQuoted(kAlignment), "-o '' " + THeadless::Inputs(),
        "--bogus " + THeadless::Inputs(), "--block 0 " + THeadless::Inputs(), "--block x " + THeadless::Inputs(),
        "--block 4294967296 " + THeadless::Inputs(), "--format pdf " + THeadless::Inputs()}) {
    const auto r = h.Run(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_NE(r.err.find("Usage: veltra"), std::string::npos) << args;
  }
  EXPECT_NE(h.Run("--threshold Cons " + THeadless::Inputs()).err.find("not NAME=VALUE: Cons"), std::string::npos);
}

}  // namespace
