/*
 * Feeds small text files to the score-file and binding-site-file readers and checks the data they
 * store and the message they show. The helpers at the top write a text to a temporary file, run
 * one reader on it and return the messages queued in the host, so an empty list stands for a
 * successful read. The routines that cut lines into columns, convert numbers, look up names and
 * replace entries are checked first on plain lists, then both readers on a complete example. The
 * failure cases mostly vary that example or a short block in one place. Several tests fill the
 * data before reading, because what a failed read leaves behind is part of the behaviour they fix.
 */
#include <gtest/gtest.h>

#include "ScoreFile.h"
#include "ShownTexts.h"
#include "TFFile.h"
#include "TestFiles.h"
#include "ktui/TQueuedUiHost.h"

namespace veltra {
namespace {

// Writes `text` to a file and reads it with `reader` into `data`; the messages shown.
template <typename T>
std::vector<std::string> ReadWith(void (*reader)(const std::string&, T&, TUiHost&), const std::string& text, T& data) {
  // The directory is local, so each call writes its own input file and texts from different calls
  // cannot mix.
  TTempDir dir;
  WriteText(dir / "input.txt", text);
  TQueuedUiHost host;
  reader(dir / "input.txt", data, host);
  return Texts(host);
}

// T is deduced both from the reader's signature and from data, so a reader paired with the wrong
// data type does not compile.
std::vector<std::string> ReadScores(const std::string& text, TConserved& data) {
  return ReadWith(ReadScoreFile, text, data);
}

std::vector<std::string> ReadSets(const std::string& text, TaTFSet& sets) { return ReadWith(ReadTFFile, text, sets); }

using Msgs = std::vector<std::string>;

// ---- table routines ----

TEST(ReadColumns, CutsLinesIntoEquallyWideColumns) {
  // The result is indexed by column, then by line: "a b c d" over "a b" gives four columns of two
  // entries, and the third is {"c", "b"} because the short line repeats its last field.
  struct Case {
    AString lines;
    std::uint32_t first, last;
    AAString columns;
    // The default lets the cases without a cap leave this field out; it must stay last in the
    // struct for that to work.
    std::uint32_t maxColumns = UINT32_MAX;
  };
  const Case cases[] = {
      // A short line repeats its last field.
      {{"a b c d", "a b"}, 0, 1, {{"a", "a"}, {"b", "b"}, {"c", "b"}, {"d", "b"}}},
      // An empty line gives empty fields; a lone separator is its own field.
      {{"x y", "", " "}, 0, 2, {{"x", "", " "}, {"y", "", " "}}},
      // Only first..last; a trailing separator leaves an empty field.
      {{"skip me now", "p q ", "r"}, 1, 2, {{"p", "r"}, {"q", "r"}, {"", "r"}}},
      // Capped: the columns made are the same as the first ones without the cap.
      {{"a b c d", "a b"}, 0, 1, {{"a", "a"}, {"b", "b"}}, 2},
      {{"x", "a b c d"}, 0, 1, {{"x", "a"}, {"x", "b"}, {"x", "c"}}, 3},
      // Indexes outside the lines, or reversed, give nothing.
      {{"a b"}, 0, 1, {}},
      {{"a b"}, 1, 0, {}},
      {{"a", "b"}, 1, 0, {}},
      {{}, 0, 0, {}},
  };
  for (const auto& c : cases) {
    // Starts with old content, so the cases that expect no columns also show that the output is
    // emptied rather than left as it was.
    AAString columns{{"old"}};
    ReadColumns(c.lines, c.first, c.last, columns, ' ', c.maxColumns);
    EXPECT_EQ(columns, c.columns) << c.lines.size() << " lines from " << c.first << " to " << c.last;
  }
}

TEST(StrsToNumbers, FailedTextsGiveZeroAndAreCounted) {
  // Prefilled with 7s, so a zero in the result shows that a failed text overwrites its entry.
  ADWord ints{7, 7, 7, 7, 7};
  EXPECT_EQ(StrsToInts({"12", "+3", "x", "", "1.5"}, ints), 3u);
  EXPECT_EQ(ints, (ADWord{12, 3, 0, 0, 0}));
  // One entry for four texts: the output has to grow to the number of inputs, just as the empty
  // inputs below have to shrink it to nothing.
  AExt exts{9};
  // The two failures are "N/A" and "1,5": a decimal comma is not accepted, while an exponent and a
  // missing leading zero are.
  EXPECT_EQ(StrsToExts({"-2.5e1", ".5", "N/A", "1,5"}, exts), 2u);
  EXPECT_EQ(exts, (AExt{-25.0L, 0.5L, 0, 0}));
  EXPECT_EQ(StrsToInts({}, ints), 0u);
  EXPECT_TRUE(ints.empty());
  // A value past 32 bits is no number, rather than its low bits (4294967301 would mark
  // residue 5).
  EXPECT_EQ(StrsToInts({"4294967295", "4294967301", "-1"}, ints), 1u);
  // "-1" counts as converted and wraps to 4294967295, so just the middle text fails. A caller that
  // must refuse negative numbers cannot rely on this count.
  EXPECT_EQ(ints, (ADWord{4294967295u, 0, 4294967295u}));
  EXPECT_EQ(StrsToExts({}, exts), 0u);
  EXPECT_TRUE(exts.empty());
}

TEST(IndexOfName, FindsExactNamesFromStart) {
  const AString list{"ML", "S2", "ml", "ML"};
  EXPECT_EQ(IndexOfName(list, "ML", 0), 0);
  EXPECT_EQ(IndexOfName(list, "ML", 1), 3);
  EXPECT_EQ(IndexOfName(list, "ml", 0), 2);
  // "S" does not match "S2", since whole names are compared. The empty name is not found either,
  // not even in a list that holds an empty string, as the last check shows.
  EXPECT_EQ(IndexOfName(list, "S", 0), -1);
  EXPECT_EQ(IndexOfName(list, "", 0), -1);
  // A start equal to the list's size is allowed and finds nothing, so a search can be resumed
  // after a hit on the last entry.
  EXPECT_EQ(IndexOfName(list, "ML", 4), -1);
  EXPECT_EQ(IndexOfName({}, "ML", 0), -1);
  EXPECT_EQ(IndexOfName({""}, "", 0), -1);
}

TEST(ReplaceInRange, ReplacesExactEntriesInsideTheRange) {
  // Both from and to are inclusive: 2..3 on four entries replaces the "N/A" at index 2, while 1..1
  // looks at "n/a" alone, which differs in case and stays.
  struct Case {
    std::string find;
    std::uint32_t from, to;
    std::uint32_t count;
    AString result;
  };
  const Case cases[] = {
      {"N/A", 0, 9, 2, {"-1", "n/a", "-1", "1"}},  // to lowered to the last index
      {"N/A", 1, 1, 0, {"N/A", "n/a", "N/A", "1"}}, {"N/A", 2, 3, 1, {"N/A", "n/a", "-1", "1"}},
      {"N/A", 3, 2, 0, {"N/A", "n/a", "N/A", "1"}}, {"N/A", 4, 9, 0, {"N/A", "n/a", "N/A", "1"}},
      {"", 0, 3, 0, {"N/A", "n/a", "N/A", "1"}},
  };
  for (const auto& c : cases) {
    // Rebuilt for each case because the replacement changes the list in place.
    AString list{"N/A", "n/a", "N/A", "1"};
    EXPECT_EQ(ReplaceInRange(list, c.find, "-1", c.from, c.to), c.count) << c.from << ".." << c.to;
    EXPECT_EQ(list, c.result) << c.from << ".." << c.to;
  }
  // An empty list has no last index to lower the upper bound to, so it needs its own check:
  // nothing is replaced and 0 is returned.
  AString empty;
  EXPECT_EQ(ReplaceInRange(empty, "N/A", "-1", 0, 0), 0u);
}

// ---- score file ----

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

// The two tables end up stored in different directions. Stats holds one row per statistic with a
// value per score, while Scores holds one row per score with a value per window. So the "N/A" of
// window 11 to 30 is Scores[0][1], stored as -1. Thresholds repeats the statistics row named
// "Thresh".
void ExpectExample(const TConserved& d) {
  EXPECT_EQ(d.NScores, 2);
  EXPECT_EQ(d.ScoreNames, (AString{"ML", "S2"}));
  EXPECT_EQ(d.StatNames, (AString{"Max", "Thresh"}));
  EXPECT_EQ(d.Stats, (AAExt{{0.91L, 12.5L}, {0.05L, 3.0L}}));
  EXPECT_EQ(d.Thresholds, (AExt{0.05L, 3.0L}));
  EXPECT_EQ(d.WinStart, (ADWord{1, 11, 21}));
  EXPECT_EQ(d.WinEnd, (ADWord{20, 30, 40}));
  EXPECT_EQ(d.Scores, (AAExt{{0.01L, -1, 0.30L}, {2.5L, 2.9L, 4.1L}}));
}

TEST(ReadScoreFile, ReadsTheExample) {
  TConserved d;
  EXPECT_EQ(ReadScores(kScoreExample, d), Msgs{});
  ExpectExample(d);
}

TEST(ReadScoreFile, AcceptsTheseVariantsOfTheExample) {
  // Cutting off the title line lets the variants put their own text before the header; cutting
  // once more at the next line break, as two of them do, drops the header as well.
  const std::string body = kScoreExample.substr(kScoreExample.find('\n') + 1);  // from "[SCORES]"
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
  // The text to replace must occur in the example, since replace throws on a position of npos.
  // Just the first occurrence changes, and the line break stays unless it is part of the argument,
  // so replacing a row with "" leaves an empty line rather than removing the row.
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(ReadScoreFile, ReportsEachFailureByItsMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The number ending the table message tells which columns failed: (1) the window start and end,
  // (2) the scores. A blank or "#" line between data rows is not skipped but fails conversion.
  // "N/A" is accepted in the ML column yet fails in S2. The start 4294967307 is 11 more than 2 to
  // the 32nd, so keeping its low bits would pass it off as the correct 11.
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
    // Comparing with a list of one message also checks that reading stops at the first failure
    // instead of reporting further ones.
    EXPECT_EQ(ReadScores(c.text, d), Msgs{c.message}) << c.text;
  }
}

TEST(ReadScoreFile, CleansNamesAndReadsShortLinesAndCommentRows) {
  TConserved d;
  // Three old names and two old rows show which entries the read replaces, keeps or drops when the
  // file announces two statistics.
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
  // The "#" line takes up the second of the two announced rows, so that entry keeps its old name
  // and "Max" is never reached. The third old name is dropped because the list is cut to two.
  EXPECT_EQ(d.StatNames, (AString{"Thresh", "kept too"}));
  // The second row is stretched to two scores without being cleared: the old 8 stays and a 0 is
  // added.
  EXPECT_EQ(d.Stats, (AAExt{{1, 2}, {8, 0}}));
  EXPECT_EQ(d.Thresholds, (AExt{1, 2}));
  EXPECT_EQ(d.WinEnd, (ADWord{5, 6}));
  // "2 6" has no score fields, so its last field, the window end 6, is repeated into both scores.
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
    // All three data rows are replaced by one narrow row, because a single full row would make the
    // table wide enough and the short one would just repeat its last field.
    EXPECT_EQ(ReadScores(ScoreExampleWith("1 20 0.01 2.5\n11 30 N/A 2.9\n21 40 0.30 4.1\n", c.table), d),
              Msgs{c.message})
        << c.table;
    // The window starts are stored even though the read fails later, including when the end column
    // is missing.
    EXPECT_EQ(d.WinStart, (ADWord{1}));
  }
  TConserved d;
  ReadScores(ScoreExampleWith("1 20 0.01 2.5\n11 30 N/A 2.9\n21 40 0.30 4.1\n", "1 20 N/A\n"), d);
  // "N/A" is turned into -1 even though the read fails; the absent S2 column gives a 0 for the one
  // window.
  EXPECT_EQ(d.Scores, (AAExt{{-1}, {0}}));
}

TEST(ReadScoreFile, KeepsWhatEarlierStepsStoredAndNothingElseChanges) {
  // Each field starts with a value or size that the example does not have, so the checks below can
  // tell stored data from kept data.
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
  // The failed "x" leaves a 0, and the value after it in the same column is still converted.
  EXPECT_EQ(d.Scores, (AAExt{{0.01L, -1, 0.30L}, {2.5L, 0, 4.1L}}));
  // The cutoffs are taken over after the score table has been converted, so a failure there leaves
  // the old ones in place next to the new names and statistics.
  EXPECT_EQ(d.Thresholds, (AExt{42}));

  // A failure in the statistics keeps the names and the values read before it.
  TConserved s;
  // A marker for the window table: it survives because a bad statistic ends the read before that
  // table is reached.
  s.WinStart = {5};
  EXPECT_EQ(ReadScores(ScoreExampleWith("Thresh 0.05 3.0", "Thresh 0.05 y"), s),
            Msgs{"Cannot interpret value in [[STATS]] section: y"});
  EXPECT_EQ(s.StatNames, (AString{"Max", "Thresh"}));
  EXPECT_EQ(s.Stats, (AAExt{{0.91L, 12.5L}, {0.05L, 0}}));
  EXPECT_EQ(s.WinStart, (ADWord{5}));
  EXPECT_TRUE(s.Thresholds.empty());
}

// ---- binding-site file ----

const std::string kSiteExample =
    "binding sites of my alignment\n"
    "[TF]\n"
    "Name = SiteA\n"
    "MatchType = direct\n"
    "[[TABLE]]\n"
    "#seq pos label site\n"
    "seq1 5 A1 ACGT\n"
    "seq2 7 A2 ACCT\n"
    "*\n"
    "[TF]\n"
    "Name = SiteB\n"
    "MatchType = case-sensitive\n"
    "[[TABLE]]\n"
    "seq1 20 B1 ttGACAtt\n"
    "*\n"
    "[TF]\n"
    "Name = SiteC\n"
    "MatchType = length\n"
    "[[TABLE]]\n"
    "seq2 30 C1 6\n"
    "*\n";

// The fourth column is stored according to the match type: as text in Sites for direct and
// case-sensitive sets, as numbers in Lengths for length sets. The "#" line of a table becomes the
// set's Comment, which stays empty for a table without one.
TEST(ReadTFFile, ReadsTheExample) {
  TaTFSet sets;
  EXPECT_EQ(ReadSets(kSiteExample, sets), Msgs{});
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].Name, "SiteA");
  EXPECT_EQ(sets[0].MatchType, kMatchDirect);
  EXPECT_EQ(sets[0].Color, 0xFF0000u);
  EXPECT_EQ(sets[0].Comment, "#seq pos label site");
  EXPECT_EQ(sets[0].SeqNames, (AString{"seq1", "seq2"}));
  EXPECT_EQ(sets[0].Positions, (ADWord{5, 7}));
  EXPECT_EQ(sets[0].Labels, (AString{"A1", "A2"}));
  EXPECT_EQ(sets[0].Sites, (AString{"ACGT", "ACCT"}));
  EXPECT_EQ(sets[1].Name, "SiteB");
  EXPECT_EQ(sets[1].MatchType, kMatchCaseSensitive);
  EXPECT_EQ(sets[1].Color, 0x00FF00u);
  EXPECT_EQ(sets[1].Comment, "");
  EXPECT_EQ(sets[1].Sites, (AString{"ttGACAtt"}));
  EXPECT_EQ(sets[1].Positions, (ADWord{20}));
  EXPECT_EQ(sets[2].Name, "SiteC");
  EXPECT_EQ(sets[2].MatchType, kMatchLength);
  EXPECT_EQ(sets[2].Color, 0x0000FFu);
  EXPECT_EQ(sets[2].SeqNames, (AString{"seq2"}));
  EXPECT_EQ(sets[2].Positions, (ADWord{30}));
  EXPECT_EQ(sets[2].Labels, (AString{"C1"}));
  EXPECT_EQ(sets[2].Lengths, (ADWord{6}));
  EXPECT_TRUE(sets[2].Sites.empty());
}

TEST(ReadTFFile, ReportsEachFailureByItsMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string head = "[TF]\nName = S\nMatchType = direct\n";
  // The number in brackets is the failing column counted from 0: [1] is the position, [3] the
  // length. With a header inside a table, the line "[TF]" has one field, which is repeated into
  // the position column and fails there as a number. A table of one column fails at [1] too, while
  // one that has positions but no fourth column gets its own message.
  const Case cases[] = {
      {"", "No [TF] block found!"},
      {"[TF] x\nName = S\n", "No [TF] block found!"},
      {"[TF]\nName= S\nMatchType = direct\n[[TABLE]]\na 1 b c\n", "Name definition not found"},
      {"[TF]\nName = S\n[[TABLE]]\na 1 b c\n", "MatchType definition not found"},
      {"[TF]\nName = S\nMatchType = Direct\n[[TABLE]]\na 1 b c\n", "Unknown TF interpretation mode: Direct"},
      {head + "[TABLE]\na 1 b c\n", "TF [[TABLE]] not found"},
      {head + "[[TABLE]]\n*\n", "Could not find data in [[TABLE]]"},
      {head + "[[TABLE]]", "Could not find data in [[TABLE]]"},
      {head + "[[TABLE]]\n#only a comment\n*\n", "Could not find data in [[TABLE]] (2)"},
      {head + "[[TABLE]]\na 1 b c\na x b c\n", "Conversion error [1]"},
      {"[TF]\nName = S\nMatchType = length\n[[TABLE]]\na 1 b 4\na 2 b four\n", "Conversion error [3]"},
      // Numbers past 32 bits are not converted, in either column.
      {head + "[[TABLE]]\na 4294967301 b c\n", "Conversion error [1]"},
      {"[TF]\nName = S\nMatchType = length\n[[TABLE]]\na 1 b 4294967297\n", "Conversion error [3]"},
      // Two headers without "*" between them make one set that reads the second as data.
      {head + "[[TABLE]]\na 1 b c\n[TF]\nName = T\n", "Conversion error [1]"},
      // Tables narrower than four columns.
      {head + "[[TABLE]]\na\n", "Conversion error [1]"},
      {head + "[[TABLE]]\na 1 b\n*\n", "No site column in TF [[TABLE]]"},
      {"[TF]\nName = S\nMatchType = length\n[[TABLE]]\na 1\n", "No site column in TF [[TABLE]]"},
  };
  for (const auto& c : cases) {
    TaTFSet sets;
    EXPECT_EQ(ReadSets(c.text, sets), Msgs{c.message}) << c.text;
  }
}

TEST(ReadTFFile, ReadsHeaderOnFirstLineSingleLineTablesAndSpacedMatchTypes) {
  TaTFSet sets;
  // Blanks inside values are removed and the closing semicolon is dropped, which gives "MySet" and
  // "case-sensitive". The table has no "*" and runs to the end of the text, its fifth field is
  // ignored, and the site keeps its mixed case.
  EXPECT_EQ(ReadSets("[tf]\nName = My Set;\nMatchType = case - sensitive\n[[TABLE]]\n\t s1  3 L1 aBCd extra\n", sets),
            Msgs{});
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].Name, "MySet");
  EXPECT_EQ(sets[0].MatchType, kMatchCaseSensitive);
  EXPECT_EQ(sets[0].SeqNames, (AString{"s1"}));
  EXPECT_EQ(sets[0].Positions, (ADWord{3}));
  EXPECT_EQ(sets[0].Labels, (AString{"L1"}));
  EXPECT_EQ(sets[0].Sites, (AString{"aBCd"}));
}

TEST(ReadTFFile, KeepsTheFailingSetAndGivesNoColours) {
  // Sizing the list to each set read drops the entries past the first at once: only the first
  // keeps what it held, where the reading does not overwrite it.
  TaTFSet sets(5);
  sets[0].Lengths = {99};
  sets[0].Color = 7;
  sets[1].Sites = {"old"};
  sets[4].Name = "dropped";
  // Ends with a set whose second position is "?", so the failure comes after a complete set has
  // been stored. The next line cuts SiteA off, which leaves SiteB and SiteB2.
  const std::string text = kSiteExample.substr(0, kSiteExample.find("[TF]\nName = SiteC")) +
                           "[TF]\nName = SiteB2\nMatchType = direct\n[[TABLE]]\nq 4 L s\nr ? L s\n*\n";
  EXPECT_EQ(ReadSets(text.substr(text.find("[TF]\nName = SiteB")), sets), Msgs{"Conversion error [1]"});
  ASSERT_EQ(sets.size(), 2u);  // sized to the sets reached, the failing one included
  EXPECT_EQ(sets[0].Name, "SiteB");
  // A case-sensitive set does not fill Lengths, so the old value shows through.
  EXPECT_EQ(sets[0].Lengths, (ADWord{99}));
  // Colours are given once all sets have been read; a failure in a later set therefore leaves even
  // the complete ones without a new colour.
  EXPECT_EQ(sets[0].Color, 7u);
  EXPECT_EQ(sets[1].Name, "SiteB2");
  EXPECT_EQ(sets[1].SeqNames, (AString{"q", "r"}));
  EXPECT_EQ(sets[1].Positions, (ADWord{4, 0}));
  // The position error ends the read before the site column is stored. The old site is gone as
  // well, because this entry was dropped and made anew.
  EXPECT_TRUE(sets[1].Sites.empty());
  EXPECT_EQ(sets[1].Color, 0u);

  TaTFSet untouched(1);
  untouched[0].Name = "kept";
  EXPECT_EQ(ReadSets("no sets here\n", untouched), Msgs{"No [TF] block found!"});
  // Without any block the list is not resized at all, unlike in the failing read above, which cut
  // it from five entries to two.
  ASSERT_EQ(untouched.size(), 1u);
  EXPECT_EQ(untouched[0].Name, "kept");
}

TEST(ReadTFFile, ColoursRepeatEveryEightSetsFromTheSeventh) {
  // Indexes 0 to 5 have colours of their own, and eight more repeat from index 6 on: index 14 is 8
  // past index 6 and gives 0xFFFF0000 again.
  const std::uint32_t expected[] = {0xFF0000,   0x00FF00,   0x0000FF,   0xFFFF00,   0xFF00FF,
                                    0x00FFFF,   0xFFFF0000, 0xF0FF0000, 0x00FF00FF, 0x00FF0FF0,
                                    0x00FFFF00, 0x010EF000, 0x01FE0000, 0x10EF0000, 0xFFFF0000};
  for (std::uint32_t k = 0; k < std::size(expected); ++k) EXPECT_EQ(SetColor(k), expected[k]) << k;

  std::string text;
  // All seven sets share the name "S" and are still kept apart. Seven is the smallest number that
  // reaches the repeating colours.
  for (int k = 0; k < 7; ++k) text += "[TF]\nName = S\nMatchType = length\n[[TABLE]]\na 1 b 2\n*\n";
  TaTFSet sets;
  EXPECT_EQ(ReadSets(text, sets), Msgs{});
  ASSERT_EQ(sets.size(), 7u);
  EXPECT_EQ(sets[6].Color, 0xFFFF0000u);
  EXPECT_EQ(sets[5].Color, 0x00FFFFu);
}

// A file that cannot be opened holds no lines, so neither reader finds a block.
TEST(ReadBothFiles, AMissingFileHasNoBlock) {
  TTempDir dir;
  TQueuedUiHost host;
  TConserved d;
  TaTFSet sets;
  ReadScoreFile(dir / "none.txt", d, host);
  ReadTFFile(dir / "none.txt", sets, host);
  // Both readers report to the same host, so the list also checks the order of the two messages.
  EXPECT_EQ(Texts(host), (Msgs{"No [SCORES] block found!", "No [TF] block found!"}));
  EXPECT_EQ(d.NScores, 0);
  EXPECT_TRUE(sets.empty());
}

}  // namespace
}  // namespace veltra
