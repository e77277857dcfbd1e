/*
 * Feeds small score files to ReadScoreFile and checks the messages it shows together with what it
 * leaves in a TConserved. Many inputs are one valid example with a single piece replaced, so a
 * failure can be traced to that piece. The reader stores results step by step: names, statistics,
 * windows and scores, then thresholds. Several tests therefore start from a filled TConserved, to
 * tell the fields a stopped reading has already replaced from those that still hold their old
 * values.
 */
#include "ScoreFile.h"

#include <gtest/gtest.h>

#include "ShownTexts.h"
#include "TestFiles.h"
#include "ktui/TQueuedUiHost.h"

namespace veltra {
namespace {

using Msgs = std::vector<std::string>;

// The caller owns data and may fill it beforehand; whatever a failed reading leaves in it can be
// checked next to the returned messages.
std::vector<std::string> ReadScores(const std::string& text, TConserved& data) {
  return ShownReading(ReadScoreFile, text, data);
}

// The "#" line directly under [[STATS]] does not use up one of the two announced rows, so Max and
// Thresh are both read. Other tests cut and replace exact pieces of this text, so a change here
// must be carried over to them.
const std::string kScoreExample =
    "conservation of my alignment\n"
    "[SCORES]\n"
    "ScoreNames = ML, S2 ;\n"
    "NSummaryStats = 2\n"
    "[[STATS]]\n"
    "#row ML S2\n"
    "Max 0.91 12.5\n"
    "Thresh 0.05 3.0\n"
    "[[TABLE]]\n"
    "#start end ML S2\n"
    "1 20 0.01 2.5\n"
    "11 30 N/A 2.9\n"
    "21 40 0.30 4.1\n"
    "*\n";

void ExpectExample(const TConserved& d) {
  EXPECT_EQ(d.NScores, 2);
  EXPECT_EQ(d.ScoreNames, (AString{"ML", "S2"}));
  EXPECT_EQ(d.StatNames, (AString{"Max", "Thresh"}));
  // Stats holds one list per statistic, in file order. The fractions are long double literals
  // because 0.91 rounded to double first may differ from 0.91L.
  EXPECT_EQ(d.Stats, (AAExt{{0.91L, 12.5L}, {0.05L, 3.0L}}));
  EXPECT_EQ(d.Thresholds, (AExt{0.05L, 3.0L}));
  EXPECT_EQ(d.WinStart, (ADWord{1, 11, 21}));
  EXPECT_EQ(d.WinEnd, (ADWord{20, 30, 40}));
  // Scores is turned against the file: one list per score, one entry per window. The N/A of ML in
  // the second window becomes -1.
  EXPECT_EQ(d.Scores, (AAExt{{0.01L, -1, 0.30L}, {2.5L, 2.9L, 4.1L}}));
}

TEST(ReadScoreFile, ReadsTheExample) {
  TConserved d;
  EXPECT_EQ(ReadScores(kScoreExample, d), Msgs{});
  ExpectExample(d);
}

TEST(ReadScoreFile, AcceptsTheseVariantsOfTheExample) {
  const std::string body = kScoreExample.substr(kScoreExample.find('\n') + 1);  // from "[SCORES]"
  // The second and third variants cut the [SCORES] line off body as well, so the header they put
  // in front is the only one.
  const std::string variants[] = {
      body,                                                       // header on the first line
      "title\n[scores]\n" + body.substr(body.find('\n') + 1),     // header in small letters
      "x\r\n\t[SCORES] \r\n" + body.substr(body.find('\n') + 1),  // tabs, blanks and CRs normalised
      body + "[SCORES]\nScoreNames = A\n*\n",                     // a second block is ignored
  };
  for (const auto& text : variants) {
    TConserved d;
    const Msgs shown = ReadScores(text, d);
    EXPECT_EQ(shown, Msgs{}) << text;
    ExpectExample(d);
  }
}

// A file built from the example with one line replaced.
std::string ScoreExampleWith(const std::string& from, const std::string& to) {
  std::string text = kScoreExample;
  // Only the first occurrence is replaced. The piece must occur in the example: otherwise find
  // gives npos and replace throws std::out_of_range.
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(ReadScoreFile, ReportsEachFailureByItsMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  // In the conversion messages, (1) stands for a failed window start or end and (2) for a failed
  // score. 4294967307 is 2^32 + 11, which would pass as 11 if it were cut to 32 bits. N/A is
  // accepted in the ML column, but neither in small letters nor under S2.
  const Case cases[] = {
      {"", "No [SCORES] block found!"},
      // The keys are found past the "*", but then the table lies outside the block.
      {"[SCORES]\n*\n" + kScoreExample.substr(kScoreExample.find("ScoreNames")), "Nothing to read in [[TABLE]]!"},
      {ScoreExampleWith("[SCORES]", "[SCORES] x"), "No [SCORES] block found!"},
      {ScoreExampleWith("ScoreNames =", "ScoreNames="), "ScoreNames definition not found"},
      {ScoreExampleWith("ScoreNames = ML, S2 ;", "ScoreNames = ;"), "Cannot find any score names!"},
      {ScoreExampleWith("NSummaryStats =", "NSummaryStats:"), "NSummaryStats definition not found"},
      {ScoreExampleWith("NSummaryStats = 2", "NSummaryStats = 2 x"), "Cannot interpret NSummaryStats as value: 2x"},
      {ScoreExampleWith("NSummaryStats = 2", "NSummaryStats = -1"), "Cannot interpret NSummaryStats as value: -1"},
      {ScoreExampleWith("[[STATS]]", "[STATS]"), "[[STATS]] subblock not found"},
      {ScoreExampleWith("Max 0.91 12.5", "Max 0.91"), "Cannot interpret [[STATS]] section"},
      {ScoreExampleWith("Max 0.91 12.5", ""), "Cannot interpret [[STATS]] section"},
      {ScoreExampleWith("Max 0.91 12.5", "Max 0,91 12.5"), "Cannot interpret value in [[STATS]] section: 0,91"},
      // Rows that would lie past the last line, however many.
      {"[SCORES]\nScoreNames = A\nNSummaryStats = 2\n[[STATS]]\nThresh 1", "Cannot interpret [[STATS]] section"},
      {ScoreExampleWith("NSummaryStats = 2", "NSummaryStats = 99999999999"), "Cannot interpret [[STATS]] section"},
      {ScoreExampleWith("[[TABLE]]", "[TABLE]"), "[[TABLE]] subblock not found"},
      {ScoreExampleWith("1 20 0.01 2.5\n11 30 N/A 2.9\n21 40 0.30 4.1\n", ""), "Nothing to read in [[TABLE]]!"},
      {"[SCORES]\nScoreNames = A\nNSummaryStats = 0\n[[STATS]]\n[[TABLE]]", "Nothing to read in [[TABLE]]!"},
      {ScoreExampleWith("11 30 N/A 2.9", ""), "Could not convert all values in scores [[TABLE]] (1)"},
      {ScoreExampleWith("11 30 N/A 2.9", "#11 30 N/A 2.9"), "Could not convert all values in scores [[TABLE]] (1)"},
      {ScoreExampleWith("11 30", "11 3O"), "Could not convert all values in scores [[TABLE]] (1)"},
      {ScoreExampleWith("11 30", "4294967307 30"), "Could not convert all values in scores [[TABLE]] (1)"},
      {ScoreExampleWith("N/A 2.9", "n/a 2.9"), "Could not convert all values in scores [[TABLE]] (2)"},
      {ScoreExampleWith("N/A 2.9", "0.1 N/A"), "Could not convert all values in scores [[TABLE]] (2)"},
      {ScoreExampleWith("Thresh 0.05", "thresh 0.05"), "Could not identify Thresh cutoff values"},
  };
  for (const auto& c : cases) {
    TConserved d;
    // The list has exactly one message, so a reading that fails must not go on to report later
    // failures.
    EXPECT_EQ(ReadScores(c.text, d), Msgs{c.message}) << c.text;
  }
}

TEST(ReadScoreFile, CleansNamesAndReadsShortLinesAndCommentRows) {
  TConserved d;
  d.StatNames = {"kept", "kept too", "x"};
  d.Stats = {{7}, {8}};
  const Msgs shown = ReadScores(
      "[SCORES]\n"
      "ScoreNames = a b, c;\n"
      "NSummaryStats = 2\n"
      "[[STATS]]\n"
      "Thresh 1 2\n"
      "#skipped but counted\n"
      "Max 5 5\n"
      "[[TABLE]]\n"
      "1 5 0.5 0.25\n"
      "2 6\n",  // no "*": the block runs to the end; the short line repeats its last field
      d);
  EXPECT_EQ(shown, Msgs{});
  EXPECT_EQ(d.ScoreNames, (AString{"ab", "c"}));
  // The "#" line between the rows counts as the second of the two, so Max is not reached. Slot 1
  // keeps its old name, the third name is cut off, and the old values {8} are only widened to {8,
  // 0}.
  EXPECT_EQ(d.StatNames, (AString{"Thresh", "kept too"}));
  EXPECT_EQ(d.Stats, (AAExt{{1, 2}, {8, 0}}));
  EXPECT_EQ(d.Thresholds, (AExt{1, 2}));
  EXPECT_EQ(d.WinEnd, (ADWord{5, 6}));
  // The first line makes the table four columns wide, so "2 6" is read as 2 6 6 6 and both scores
  // of that window are 6.
  EXPECT_EQ(d.Scores, (AAExt{{0.5L, 6}, {0.25L, 6}}));
}

// Tables narrower than the scores need: the missing columns are never read; their values
// count as failed conversions.
TEST(ReadScoreFile, MissingColumnsFailConversionWithoutReadingPastTheTable) {
  struct Case {
    std::string table;
    std::string message;
  };
  const Case cases[] = {
      {"1 20\n", "Could not convert all values in scores [[TABLE]] (2)"},      // no ML column
      {"1 20 0.5\n", "Could not convert all values in scores [[TABLE]] (2)"},  // no S2 column
      {"1\n", "Could not convert all values in scores [[TABLE]] (1)"},         // no end column
  };
  for (const auto& c : cases) {
    TConserved d;
    EXPECT_EQ(ReadScores(ScoreExampleWith("1 20 0.01 2.5\n11 30 N/A 2.9\n21 40 0.30 4.1\n", c.table), d),
              Msgs{c.message})
        << c.table;
    // The start column is stored even though a later column fails.
    EXPECT_EQ(d.WinStart, (ADWord{1}));
  }
  TConserved d;
  ReadScores(ScoreExampleWith("1 20 0.01 2.5\n11 30 N/A 2.9\n21 40 0.30 4.1\n", "1 20 N/A\n"), d);
  // N/A is a valid ML value and gives -1, while the S2 value that is not there leaves 0.
  EXPECT_EQ(d.Scores, (AAExt{{-1}, {0}}));
}

TEST(ReadScoreFile, KeepsWhatEarlierStepsStoredAndNothingElseChanges) {
  TConserved d;
  d.ScoreNames = {"old"};
  d.NScores = 1;
  d.Thresholds = {42};
  d.WinStart = {9, 9};
  d.WinEnd = {9};
  d.Scores = {{9}, {9}, {9}};
  // The S2 value of the second window fails.
  EXPECT_EQ(ReadScores(ScoreExampleWith("11 30 N/A 2.9", "11 30 N/A x"), d),
            Msgs{"Could not convert all values in scores [[TABLE]] (2)"});
  EXPECT_EQ(d.NScores, 2);
  EXPECT_EQ(d.ScoreNames, (AString{"ML", "S2"}));
  EXPECT_EQ(d.StatNames, (AString{"Max", "Thresh"}));
  EXPECT_EQ(d.WinStart, (ADWord{1, 11, 21}));
  // The failed value leaves 0 and does not stop the conversion: the third window still gets its
  // 4.1. The old lists, of other sizes, are gone.
  EXPECT_EQ(d.Scores, (AAExt{{0.01L, -1, 0.30L}, {2.5L, 0, 4.1L}}));
  // Thresholds are taken only after the whole table has converted, so the old 42 stays.
  EXPECT_EQ(d.Thresholds, (AExt{42}));

  // A failure in the statistics keeps the names and the values read before it.
  TConserved s;
  s.WinStart = {5};
  EXPECT_EQ(ReadScores(ScoreExampleWith("Thresh 0.05 3.0", "Thresh 0.05 y"), s),
            Msgs{"Cannot interpret value in [[STATS]] section: y"});
  // The name of a row is stored before its values are converted, so Thresh is there although its
  // second value failed.
  EXPECT_EQ(s.StatNames, (AString{"Max", "Thresh"}));
  EXPECT_EQ(s.Stats, (AAExt{{0.91L, 12.5L}, {0.05L, 0}}));
  // The table comes after the statistics and is not reached, so the old window start stays.
  EXPECT_EQ(s.WinStart, (ADWord{5}));
  EXPECT_TRUE(s.Thresholds.empty());
}

// A file that cannot be opened holds no lines, so no block is found.
TEST(ReadScoreFile, AMissingFileHasNoBlock) {
  TTempDir dir;
  TQueuedUiHost host;
  TConserved d;
  // Called directly, because ReadScores starts from a text and here the file must not exist.
  ReadScoreFile(dir / "none.txt", d, host);
  EXPECT_EQ(Texts(host), Msgs{"No [SCORES] block found!"});
  EXPECT_EQ(d.NScores, 0);
}

}  // namespace
}  // namespace veltra
