#include <gtest/gtest.h>

#include <random>

#include "Mapping.h"
#include "SetColumns.h"
#include "ShownTexts.h"
#include "TestFiles.h"
#include "ktui/TQueuedUiHost.h"

namespace veltra {
namespace {

using Msgs = std::vector<std::string>;

const std::string kNotFound = "Error matching gapless table - value not found!";

// ---- reading the three files ----

const std::string kSites =
    "[TF]\n"
    "Name = SiteA\n"
    "MatchType = direct\n"
    "[[TABLE]]\n"
    "seq1 2 A1 CG\n"
    "*\n";

const std::string kScores =
    "[SCORES]\n"
    "ScoreNames = S1\n"
    "NSummaryStats = 1\n"
    "[[STATS]]\n"
    "Thresh 0.5\n"
    "[[TABLE]]\n"
    "1 4 0.25\n"
    "*\n";

// The gapless table of sequences given as they are.
TGaplessTable Table(const std::vector<std::string>& seqs) {
  TSeqSet set;
  for (const auto& s : seqs) set.AddSeq("s", s, s);
  return TGaplessTable(set);
}

// A table of an earlier load.
TGaplessTable Earlier() { return Table({"GGGGGGG"}); }

// What a load leaves behind, and what it showed.
struct TLoad {
  TSeqSet set;
  TGaplessTable gapless = Earlier();  // a stopped reading must keep it
  TaTFSet sets = TaTFSet(1);
  TConserved conserved;
  Msgs shown;
};

TLoad Load(const std::string& alignment, const std::string& sites, const std::string& scores) {
  TTempDir dir;
  WriteText(dir / "a.fas", alignment);
  WriteText(dir / "sites.txt", sites);
  WriteText(dir / "scores.txt", scores);
  TLoad load;
  load.set.AddSeq("old", "A", "A");
  load.sets.SetText(0, TaTFSet::TTextField::Name, "earlier");
  TQueuedUiHost host;
  ReadInFiles(dir / "a.fas", dir / "sites.txt", dir / "scores.txt", load.set, load.gapless, load.sets, load.conserved,
              host);
  load.shown = Texts(host);
  return load;
}

TEST(ReadInFiles, ReadsAnAlignmentWithItsSitesAndScores) {
  const TLoad load = Load(">seq1\nAC--GT\n>seq2\n-CCAG~\n", kSites, kScores);
  EXPECT_EQ(load.shown, Msgs{});
  ASSERT_EQ(load.set.Count, 2u);  // replaced, not appended to
  EXPECT_EQ(load.set.Seqs[0].Name, "seq1");
  EXPECT_EQ(load.gapless, Table({"AC--GT", "-CCAG~"}));
  // The sites are added to what the sets held.
  ASSERT_EQ(load.sets.size(), 1u);
  EXPECT_EQ(load.sets[0].Name, "SiteA");
  EXPECT_EQ(Values(load.sets[0].Positions), ADWord{2});
  EXPECT_EQ(load.conserved.WinEnd, ADWord{4});

  // A single sequence is an alignment too.
  const TLoad single = Load(">only\nA-C\n", kSites, kScores);
  EXPECT_EQ(single.shown, Msgs{});
  EXPECT_EQ(single.gapless, Table({"A-C"}));
}

TEST(ReadInFiles, BothReadersRunWhenTheFirstFails) {
  const TLoad load = Load(">seq1\nACGT\n", "no sites here\n", "no scores here\n");
  EXPECT_EQ(load.shown, (Msgs{"No [TF] block found!", "No [SCORES] block found!"}));
  EXPECT_EQ(load.gapless, Table({"ACGT"}));
}

TEST(ReadInFiles, StopsBeforeTheOtherFilesWhenTheAlignmentIsNotOne) {
  // The site and score files would each show a message if they were read.
  const std::string badSites = "no sites here\n";
  const std::string badScores = "no scores here\n";
  struct Case {
    std::string alignment;
    std::string message;
    std::uint32_t seqs;
  };
  const Case cases[] = {
      // One sequence a character shorter than the others, wherever it is.
      {">a\nACGT\n>b\nACG\n>c\nACGT\n", "Seqs have different length -> no proper alignment", 3},
      {">a\nACG\n>b\nACGT\n", "Seqs have different length -> no proper alignment", 2},
      // No sequence at all: nothing to measure the others against.
      {"", "No sequence could be read from ", 0},
      {"just text, no header\n", "No sequence could be read from ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    const TLoad load = Load(c.alignment, badSites, badScores);
    ASSERT_EQ(load.shown.size(), 1u);
    EXPECT_EQ(load.shown[0].substr(0, c.message.size()), c.message);
    // The new set stays; everything else keeps what it held.
    EXPECT_EQ(load.set.Count, c.seqs);
    EXPECT_EQ(load.gapless, Earlier());
    ASSERT_EQ(load.sets.size(), 1u);
    EXPECT_EQ(load.sets[0].Name, "earlier");
    EXPECT_EQ(load.conserved.NScores, 0);
  }
}

TEST(ReadInFiles, NamesTheFileThatHeldNoSequence) {
  TSeqSet set;
  TGaplessTable gapless;
  TaTFSet sets;
  TConserved conserved;
  TQueuedUiHost host;
  ReadInFiles("/nonexistent/a.fas", "/nonexistent/s.txt", "/nonexistent/c.txt", set, gapless, sets, conserved, host);
  EXPECT_EQ(Texts(host), Msgs{"No sequence could be read from /nonexistent/a.fas"});
}

// ---- gapless positions to alignment columns ----

TEST(AlignedColumn, MapsGaplessPositionsOfAGappedSequence) {
  const TGaplessTable table = Table({"--AC-G"});
  struct Case {
    std::uint32_t p, column;
  };
  // 0 is found on a leading gap; a gap column is never the answer for a residue.
  for (const auto& c : {Case{1, 3}, Case{2, 4}, Case{3, 6}, Case{0, 1}}) {
    TQueuedUiHost host;
    EXPECT_EQ(AlignedColumn(table, 0, c.p, host), c.column) << c.p;
    EXPECT_EQ(Texts(host), Msgs{});
  }
}

TEST(AlignedColumn, ReportsAPositionThatIsNotThere) {
  const TGaplessTable table = Table({"--AC-G", "AC", ""});
  struct Case {
    std::uint32_t i, p;
  };
  // Past the last residue; 0 without a leading gap; an empty entry; an entry the table lacks.
  for (const auto& c : {Case{0, 4}, Case{1, 0}, Case{2, 1}, Case{2, 0}, Case{3, 1}, Case{99, 0}}) {
    TQueuedUiHost host;
    EXPECT_EQ(AlignedColumn(table, c.i, c.p, host), 0u) << c.i << " " << c.p;
    EXPECT_EQ(Texts(host), Msgs{kNotFound});
  }
}

// The table's column for every position is the first equal entry of the running counts
// (GaplessPositions), found by walking along them, on random sequences long enough to span
// several blocks of the table, with both gap characters, all-gap and gapless stretches.
TEST(AlignedColumn, AgreesWithTheLinearSearchOnRandomSequences) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 60; ++round) {
    const std::size_t gapEvery = 1 + random() % 5;
    std::vector<std::string> seqs(1 + random() % 3);
    for (auto& s : seqs) {
      s.resize(random() % 1500);
      for (char& c : s) c = random() % gapEvery == 0 ? "-~"[random() % 2] : 'A';
      if (random() % 4 == 0 && s.size() > 700) std::fill(s.begin() + 100, s.begin() + 700, '-');
    }
    const TGaplessTable table = Table(seqs);
    for (std::uint32_t i = 0; i < seqs.size(); ++i) {
      TSeq seq;
      seq.Seq = seqs[i];
      const ADWord counts = seq.GaplessPositions();
      const std::uint32_t residues = counts.empty() ? 0 : counts.back();
      for (std::uint32_t p = 0; p <= residues + 2; ++p) {
        TQueuedUiHost host;
        const std::int32_t k = IndexOfDWord(counts, p, static_cast<std::uint32_t>(counts.size()));
        ASSERT_EQ(AlignedColumn(table, i, p, host), static_cast<std::uint32_t>(k + 1)) << round << " " << i << " " << p;
        EXPECT_EQ(host.Shown().size(), k < 0 ? 1u : 0u);
      }
    }
  }
}

// A sequence's answers do not depend on the sequences beside it: in an alignment (one length
// for all, whose table keeps nothing per sequence) and in a set of unequal lengths alike, each
// one maps as it does in a table of its own, across several blocks of the table.
TEST(AlignedColumn, AnswersForEachSequenceAsATableOfItsOwnWould) {
  std::mt19937 random(20270101);
  for (const bool sameLength : {true, false}) {
    std::vector<std::string> seqs(5);
    for (auto& s : seqs) {
      s.resize(sameLength ? 1100 : 1 + random() % 1500);
      for (char& c : s) c = random() % 3 == 0 ? '-' : 'A';
    }
    const TGaplessTable table = Table(seqs);
    ASSERT_EQ(table.size(), seqs.size());
    for (std::uint32_t i = 0; i < seqs.size(); ++i) {
      const TGaplessTable own = Table({seqs[i]});
      for (std::uint32_t p = 0; p <= seqs[i].size() + 1; ++p) {
        TQueuedUiHost host;
        ASSERT_EQ(AlignedColumn(table, i, p, host), AlignedColumn(own, 0, p, host))
            << sameLength << " " << i << " " << p;
      }
    }
  }
}

TEST(IndexOfDWord, FindsTheFirstEqualEntryAmongTheCounted) {
  const ADWord values{5, 3, 5, 9};
  struct Case {
    std::uint32_t value, count;
    std::int32_t index;
  };
  const Case cases[] = {
      {5, 4, 0},  {9, 4, 3},  {4, 4, -1},  // the first of equal entries; none equal
      {9, 3, -1}, {3, 0, -1},              // only the first `count` entries are searched
      {9, 99, 3},                          // a count past the end searches all, no further
  };
  for (const auto& c : cases) EXPECT_EQ(IndexOfDWord(values, c.value, c.count), c.index) << c.value << " " << c.count;
  EXPECT_EQ(IndexOfDWord({}, 0, 5), -1);
}

// ---- the view's lines and their read-out ----

TEST(LinePrefix, IsTheNameThenAnArrowBlankAndTab) {
  EXPECT_EQ(LinePrefix("seq1"), "seq1> \t");
  EXPECT_EQ(LinePrefix(""), "> \t");
}

TEST(SelectionInfo, ReadsOutBothKindsOfPositions) {
  TSeqSet set;
  set.AddSeq("other", "ACGT", "ACGT");
  set.AddSeq("seq1", "AC--GT", "AC--GT");
  const ADWord seqLines{0, 2};  // line 1 is a label line
  struct Case {
    std::uint32_t column, length;
    std::string text;
  };
  // The prefix "seq1> \t" is 7 characters, so column offset 7 is the first alignment column.
  const Case cases[] = {
      {8, 4, "seq1: +Gaps: Pos=2 L=4 -Gaps: Pos=2 L=2 >CG"},
      {9, 4, "seq1: +Gaps: Pos=3 L=4 -Gaps: Pos=2 L=2 >GT"},
      {11, 10, "seq1: +Gaps: Pos=5 L=2 -Gaps: Pos=3 L=2 >GT"},
      {7, 1, "seq1: +Gaps: Pos=1 L=1 -Gaps: Pos=1 L=1 >A"},
      {9, 0, "seq1: +Gaps: Pos=3 L=0 -Gaps: Pos=2 L=0 >"},
      // Just after the last character: no residue of its own, so the count of all residues.
      {13, 5, "seq1: +Gaps: Pos=7 L=0 -Gaps: Pos=4 L=0 >"},
      {20, 1, "seq1: +Gaps: Pos=14 L=0 -Gaps: Pos=4 L=0 >"},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectionInfo(set, seqLines, 2, c.column, c.length), c.text) << c.column;
  EXPECT_EQ(SelectionInfo(set, seqLines, 0, 8, 2), "other: +Gaps: Pos=1 L=2 -Gaps: Pos=1 L=2 >AC");
}

TEST(SelectionInfo, GivesNoTextOffTheSequences) {
  TSeqSet set;
  set.AddSeq("seq1", "AC--GT", "AC--GT");
  set.AddSeq("seq2", "ACGTAC", "ACGTAC");
  struct Case {
    ADWord seqLines;
    std::uint32_t line, column;
  };
  const Case cases[] = {
      {{0, 2}, 0, 0},  // in the prefix
      {{0, 2}, 0, 6},  // on its last character
      {{0, 2}, 1, 9},  // a label line
      {{0, 2}, 3, 9},  // past the last line
      {{}, 0, 9},      // no sequence lines yet
      // More lines than the set has sequences (left by an earlier load).
      {{0, 2, 4}, 4, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SelectionInfo(set, c.seqLines, c.line, c.column, 3), std::nullopt) << c.line << " " << c.column;
  }
}

}  // namespace
}  // namespace veltra
