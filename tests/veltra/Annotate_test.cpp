#include <gtest/gtest.h>

#include <random>

#include "Annotate.h"
#include "Mapping.h"
#include "ShownTexts.h"
#include "ktRE/RtfWriter.h"
#include "ktui/TQueuedUiHost.h"

namespace veltra {
namespace {

using Msgs = std::vector<std::string>;

const std::string kNotFound = "Error matching gapless table - value not found!";

TSeqSet Alignment(const std::vector<std::pair<std::string, std::string>>& seqs) {
  TSeqSet set;
  for (const auto& [name, seq] : seqs) set.AddSeq(name, seq, seq);
  return set;
}

using TTexts = std::initializer_list<std::string_view>;

// A list of one set.
TaTFSet Set(std::uint8_t matchType, std::uint32_t color, TTexts names, const ADWord& positions, TTexts labels,
            TTexts sites, const ADWord& lengths = {}) {
  using TField = TaTFSet::TTextField;
  using TNumber = TaTFSet::TNumberField;
  TaTFSet set(1);
  set.SetMatchType(0, matchType);
  set.SetColor(0, color);
  const auto numbers = [&](TNumber f, const ADWord& values) {
    set.SetNumbers(0, f, values.size(), [&](std::size_t i) { return values[i]; });
  };
  set.SetTexts(0, TField::SeqNames, names);
  numbers(TNumber::Positions, positions);
  set.SetTexts(0, TField::Labels, labels);
  set.SetTexts(0, TField::Sites, sites);
  numbers(TNumber::Lengths, lengths);
  return set;
}

// The sets of several lists, in order.
TaTFSet Sets(std::initializer_list<TaTFSet> lists) {
  TaTFSet sets;
  for (const TaTFSet& list : lists) {
    for (const TTFSet s : list) sets.push_back(s);
  }
  return sets;
}

// One character per character of a view line, prefix included.
template <typename F>
std::string Render(const TRichDocument& view, std::size_t line, F mark) {
  std::string out;
  for (std::size_t c = 0; c < view.LineText(line).size(); ++c) out += mark(view.FormatAt(line, c));
  return out;
}

// u: underline only, b / s: underline with bold / strike-out, .: no style.
std::string Styles(const TRichDocument& view, std::size_t line) {
  return Render(view, line, [](const TCharFormat& f) {
    switch (f.Style) {
      case 0:
        return '.';
      case kREUnderline:
        return 'u';
      case kREUnderline | kREBold:
        return 'b';
      case kREUnderline | kREStrikeOut:
        return 's';
      default:
        return '?';
    }
  });
}

// 1, 2, 3: the first three set colours; .: none.
std::string Colors(const TRichDocument& view, std::size_t line) {
  return Render(view, line, [](const TCharFormat& f) {
    if (!f.Color) return '.';
    for (std::size_t k = 0; k < 3; ++k) {
      if (*f.Color == SetColors[k]) return static_cast<char>('1' + k);
    }
    return '?';
  });
}

// y: the conserved background; .: none.
std::string Backs(const TRichDocument& view, std::size_t line) {
  return Render(view, line, [](const TCharFormat& f) {
    if (!f.BackColor) return '.';
    return *f.BackColor == kConservedBackColor ? 'y' : '?';
  });
}

const std::string kPrefix1 = "seq1> \t", kPrefix2 = "seq2> \t", kNoMark = ".......";

// ---- the text routines ----

TEST(AnnotateText, FindUpperRun) {
  const std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> cases = {
      {"ttGACAtt", 3, 4}, {"ACGT", 1, 4}, {"acgt", 0, 0}, {"", 0, 0}, {"aBcDE", 2, 1}, {"a1Z", 3, 1}};
  for (const auto& [text, start, length] : cases) {
    EXPECT_EQ(FindUpperRun(text), std::make_pair(start, length)) << text;
  }
}

TEST(AnnotateText, IsFilledWith) {
  EXPECT_EQ(FillString('.', 3), "...");
  EXPECT_EQ(FillString('.', 0), "");
  const std::string t = "..ab...";
  const std::vector<std::tuple<std::uint32_t, std::uint32_t, bool>> cases = {
      {1, 2, true},  {2, 2, false}, {5, 2, true},
      {5, 3, false},  // positions 5..7 are dots, but the text must hold start + n characters
      {1, 0, true},   // n = 0 looks at one character
      {3, 0, false}, {7, 0, false}, {0, 1, false}};
  for (const auto& [start, n, expected] : cases)
    EXPECT_EQ(IsFilledWith(t, '.', start, n), expected) << start << " " << n;
}

TEST(AnnotateText, OverwriteAt) {
  const std::vector<std::tuple<std::int64_t, std::string, std::string>> cases = {
      {2, "XY", ".XY.."}, {4, "XYZ", "...XYZ"}, {6, "XY", ".....XY"}, {9, "XY", ".....XY"},
      {0, "XY", "XY..."}, {-3, "X", "X...."},   {3, "", "....."}};
  for (const auto& [start, piece, expected] : cases) {
    std::string text = ".....";
    OverwriteAt(text, start, piece);
    EXPECT_EQ(text, expected) << start << " " << piece;
  }
}

// The literal placing of a label: every line tried from the first, a fresh one appended after
// the last; past the sequence's end only the columns a line holds must be dots.
void PlaceLiterally(AString& lines, std::uint32_t c, const std::string& label, std::uint32_t n) {
  if (lines.empty()) lines.push_back(FillString('.', n));
  if (label.empty()) return;
  const auto e = static_cast<std::uint32_t>(label.size());
  for (std::size_t k = 0;; ++k) {
    if (k == lines.size()) lines.push_back(FillString('.', n));
    bool fits = true;
    if (c + e <= n) {
      fits = IsFilledWith(lines[k], '.', c, e);
    } else {
      for (std::size_t x = c - 1; x < std::min<std::size_t>(c - 1 + e, lines[k].size()); ++x)
        fits &= lines[k][x] == '.';
    }
    if (fits) {
      OverwriteAt(lines[k], c, label);
      return;
    }
  }
}

// The lines of a label stack's blocks, each without its prefix (which it must start with) and
// its break.
AString LinesOf(const std::vector<std::string>& blocks, std::string_view prefix) {
  std::string text;
  for (const std::string& block : blocks) text += block;
  AString lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    EXPECT_NE(end, std::string::npos) << "a line without its break";
    const std::string_view line = std::string_view(text).substr(at, end - at);
    EXPECT_TRUE(line.starts_with(prefix)) << line;
    lines.emplace_back(line.substr(std::min(prefix.size(), line.size())));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

TEST(TLabelStack, PlacesEveryLabelWhereTryingEachLineFromTheFirstWould) {
  std::mt19937 generator(5);
  const auto random = [&generator] { return static_cast<std::uint32_t>(generator()); };
  for (int round = 0; round < 300; ++round) {
    const std::uint32_t n = 1 + random() % 12;
    TLabelStack stack(round % 2 == 0 ? "" : "s> \t", n, UINT64_MAX);
    AString literal;
    for (std::uint32_t k = random() % 40; k > 0; --k) {
      // Labels with dots of their own, empty ones, and ones past the end.
      std::string label(random() % 6, 'x');
      for (char& ch : label) ch = "ab."[random() % 3];
      const std::uint32_t c = 1 + random() % n;
      EXPECT_TRUE(stack.Place(c, label));
      PlaceLiterally(literal, c, label, n);
    }
    EXPECT_EQ(LinesOf(stack.TakeBlocks(), round % 2 == 0 ? "" : "s> \t"), literal) << round;
  }
}

// A label stack beside the literal placing of the same labels.
struct TCheckedStack {
  TCheckedStack(std::string_view prefix, std::uint32_t columns) : stack(prefix, columns, UINT64_MAX), n(columns) {}
  void Place(std::uint32_t c, const std::string& label) {
    EXPECT_TRUE(stack.Place(c, label));
    PlaceLiterally(literal, c, label, n);
  }
  TLabelStack stack;
  std::uint32_t n;
  AString literal;
};

// A stack past 255 lines at some columns, with labels placed among them and beside them, before
// and after the count of lines reached it.
TEST(TLabelStack, PlacesLabelsAsLiterallyPastTwoHundredAndFiftyFiveLines) {
  TCheckedStack s("", 6);
  for (int k = 0; k < 300; ++k) s.Place(2, k % 7 == 0 ? "x.x" : "xx");
  s.Place(1, "abc");
  s.Place(5, "de");
  for (int k = 0; k < 20; ++k) s.Place(3, "y");
  s.Place(2, "zzzz");
  EXPECT_EQ(LinesOf(s.stack.TakeBlocks(), ""), s.literal);
}

// Lines of a long sequence lie in several blocks: labels on each, and labels past the end that
// make lines of later blocks longer.
TEST(TLabelStack, LinesOfALongSequenceReadBackAcrossBlocks) {
  const std::uint32_t n = 400000;
  TCheckedStack s("q> \t", n);
  for (int k = 0; k < 7; ++k) s.Place(n - 1, "abc");  // each one past the end, on a line of its own
  s.Place(5, "x");
  s.Place(n, "yyyy");
  const std::vector<std::string> blocks = s.stack.TakeBlocks();
  EXPECT_GT(blocks.size(), 1u);
  EXPECT_EQ(LinesOf(blocks, "q> \t"), s.literal);
}

TEST(TLabelStack, RefusesALineThereIsNoRoomFor) {
  // Room for two lines of four columns and two characters past the end.
  TLabelStack stack("p", 4, 10);
  EXPECT_TRUE(stack.Place(2, "ab"));
  EXPECT_TRUE(stack.Place(2, "cd"));
  EXPECT_TRUE(stack.Place(4, "ef"));   // one past the end of the first line
  EXPECT_FALSE(stack.Place(2, "gh"));  // a third line
  EXPECT_TRUE(stack.Place(1, "i"));
  EXPECT_TRUE(stack.Place(3, ""));
  EXPECT_EQ(stack.TakeBlocks(), (std::vector<std::string>{"piabef\np.cd.\n"}));
  EXPECT_FALSE(TLabelStack("p", 4, 3).Place(1, ""));  // not even the first line
}

// ---- sites ----

// Residues 5..8 of seq1 (ACGT) have a gap column between C and G; residues 22..25 are GACT.
const std::string kSeq1 = "TTTTAC-GT" + std::string(13, 'C') + "GACT" + std::string(14, 'C');
// Residues 7..10 are ACCA.
const std::string kSeq2 = "GGGGGGACCA" + std::string(30, 'G');

struct TAnnotated {
  TRichDocument view;
  ADWord seqLines{9, 9, 9};
  Msgs shown;
};

TAnnotated Annotate(const TSeqSet& set, const TaTFSet& sets, const TGaplessTable& gapless) {
  TAnnotated a;
  TQueuedUiHost host;
  AnnotateSites(set, sets, a.view, gapless, a.seqLines, host);
  a.shown = Texts(host);
  return a;
}

TAnnotated Annotate(const TSeqSet& set, const TaTFSet& sets) { return Annotate(set, sets, TGaplessTable(set)); }

TaTFSet ExampleSets() {
  return Sets({Set(kMatchDirect, SetColors[0], {"seq1", "seq2"}, {5, 7}, {"A1", "A2"}, {"ACGT", "ACCT"}),
               Set(kMatchCaseSensitive, SetColors[1], {"seq1"}, {20}, {"B1"}, {"ttGACAtt"}),
               Set(kMatchLength, SetColors[2], {"seq2"}, {30}, {"C1"}, {"6"}, {0, 6})});
}

TEST(AnnotateSites, WritesLinesAndMarksEachKindOfSite) {
  const TSeqSet set = Alignment({{"seq1", kSeq1}, {"seq2", kSeq2}});
  TaTFSet sets = ExampleSets();
  sets.SetNumbers(2, TaTFSet::TNumberField::Lengths, {6});
  const TAnnotated a = Annotate(set, sets);
  EXPECT_EQ(a.shown, Msgs{});
  EXPECT_EQ(a.seqLines, (ADWord{0, 2}));
  ASSERT_EQ(a.view.LineCount(), 4u);
  EXPECT_EQ(a.view.LineText(0), kPrefix1 + kSeq1);
  EXPECT_EQ(a.view.LineText(1), kPrefix1 + "....A1................B1................");
  EXPECT_EQ(a.view.LineText(2), kPrefix2 + kSeq2);
  EXPECT_EQ(a.view.LineText(3), kPrefix2 + "......A2.....................C1.........");

  // The direct site spans the gap column: underlined and coloured, no residue mark there. The
  // case-sensitive site is GACA, compared with residues 22..25 (columns 23..26): its last differs.
  EXPECT_EQ(Styles(a.view, 0), kNoMark + "....bbubb" + std::string(13, '.') + "bbbs" + std::string(14, '.'));
  EXPECT_EQ(Colors(a.view, 0), kNoMark + "....11111" + std::string(13, '.') + "2222" + std::string(14, '.'));
  // The length site has no residue string, so only the underline.
  EXPECT_EQ(Styles(a.view, 2), kNoMark + "......bbbs" + std::string(19, '.') + "uuuuuu" + std::string(5, '.'));
  EXPECT_EQ(Colors(a.view, 2), kNoMark + "......1111" + std::string(19, '.') + "333333" + std::string(5, '.'));
  // Label lines and every line's break carry no format.
  EXPECT_EQ(a.view.LineRuns(1).size(), 1u);
  EXPECT_EQ(a.view.LineRuns(3).size(), 1u);
  EXPECT_EQ(a.view.FormatAt(0, a.view.LineText(0).size()), TCharFormat{});
}

TEST(AnnotateSites, ResidueMarksByMatchType) {
  const TSeqSet set = Alignment({{"s", "AC-GTACGT"}});
  struct TCase {
    TaTFSet site;
    std::string styles;
  };
  const std::vector<TCase> cases = {
      {Set(kMatchDirect, 0, {"s"}, {1}, {"L"}, {"ACGT"}), "bbubb...."},
      // Small letters never equal the upper-cased sequence.
      {Set(kMatchDirect, 0, {"s"}, {1}, {"L"}, {"acgt"}), "ssuss...."},
      {Set(kMatchDirect, 0, {"s"}, {3}, {"L"}, {"GAAC"}), "...bsbb.."},
      {Set(kMatchCaseSensitive, 0, {"s"}, {2}, {"L"}, {"xGTa"}), "...bb...."},
      {Set(kMatchCaseSensitive, 0, {"s"}, {1}, {"L"}, {"acgt"}), "........."},  // no capital: length 0
      {Set(kMatchLength, 0, {"s"}, {2}, {"L"}, {}, {3}), ".uuuu...."},
      // Case-sensitive with the run starting one before position 1: residue 0 is never compared.
      {Set(kMatchCaseSensitive, 0, {"s"}, {0}, {"L"}, {"ACG"}), "........."},
  };
  for (const auto& c : cases) {
    const TAnnotated a = Annotate(set, c.site);
    EXPECT_EQ(Styles(a.view, 0).substr(4), c.styles) << c.styles;
  }
}

TEST(AnnotateSites, ASiteBeforeTheFirstResidueGetsNoMarkThere) {
  // Leading gaps put position 0 into the table at column 1: a site from 0 starts there, and its
  // residue 0 gets no mark.
  const TSeqSet set = Alignment({{"s", "--ACG"}});
  const TAnnotated a = Annotate(set, {Set(kMatchDirect, SetColors[0], {"s"}, {0}, {"L"}, {"XAC"})});
  EXPECT_EQ(a.shown, Msgs{});
  EXPECT_EQ(Styles(a.view, 0).substr(4), "uubb.");
  EXPECT_EQ(a.view.LineText(1), "s> \tL....");
}

TEST(AnnotateSites, LaterOverlappingSiteWins) {
  const TSeqSet set = Alignment({{"s", "ACGTAC"}});
  const TaTFSet first = Set(kMatchDirect, SetColors[0], {"s"}, {1}, {"F"}, {"ACCA"});  // columns 3, 4 struck out
  struct TCase {
    TaTFSet later;
    std::string styles;
  };
  const std::vector<TCase> cases = {
      {Set(kMatchDirect, SetColor(6), {"s"}, {3}, {"L"}, {"GTTT"}), "bbbbss"},
      {Set(kMatchLength, SetColor(6), {"s"}, {3}, {"L"}, {}, {4}), "bbuuuu"},
  };
  for (const auto& c : cases) {
    const TAnnotated a = Annotate(set, Sets({first, c.later}));
    EXPECT_EQ(Styles(a.view, 0).substr(4), c.styles);
    // A colour with a high byte is kept as it is; the view and RTF decide how it shows.
    EXPECT_EQ(a.view.FormatAt(0, 4 + 1), (TCharFormat{SetColors[0], std::nullopt, kREUnderline | kREBold}));
    for (std::size_t col = 3; col <= 6; ++col) EXPECT_EQ(a.view.FormatAt(0, 4 + col - 1).Color, SetColor(6));
    EXPECT_EQ(a.view.LineText(1), "s> \tF.L...");
  }
  EXPECT_NE(SetColor(6) >> 24, 0u);
}

TEST(AnnotateSites, OverlappingLabelsGoToTheFirstLineWithRoom) {
  const TSeqSet set = Alignment({{"s", std::string(12, 'A')}});
  const TAnnotated a =
      Annotate(set, {Set(kMatchLength, 0, {"s", "s", "s"}, {5, 6, 8}, {"aaa", "bbb", "ccc"}, {}, {1, 1, 1})});
  ASSERT_EQ(a.view.LineCount(), 3u);
  EXPECT_EQ(a.view.LineText(1), "s> \t....aaaccc..");
  EXPECT_EQ(a.view.LineText(2), "s> \t.....bbb....");
}

TEST(AnnotateSites, LabelsPastTheSequenceEnd) {
  // A label past the end needs dots only where its line has characters; a fresh line takes it.
  const TSeqSet set = Alignment({{"s", "ACGTAC"}});
  const TAnnotated a = Annotate(
      set, {Set(kMatchLength, 0, {"s", "s", "s", "s"}, {1, 5, 6, 4}, {"ab", "LONG", "XYZ", "cd"}, {}, {1, 1, 1, 1})});
  ASSERT_EQ(a.view.LineCount(), 3u);
  EXPECT_EQ(a.view.LineText(1), "s> \tab..LONG");
  EXPECT_EQ(a.view.LineText(2), "s> \t...cdXYZ");
  // An empty label needs no room and opens no line.
  const TAnnotated e = Annotate(set, {Set(kMatchLength, 0, {"s", "s"}, {1, 1}, {"ab", ""}, {}, {1, 1})});
  ASSERT_EQ(e.view.LineCount(), 2u);
  EXPECT_EQ(e.view.LineText(1), "s> \tab....");
  // A label ending at the last column and one much longer than the sequence.
  const TAnnotated b = Annotate(set, {Set(kMatchLength, 0, {"s", "s"}, {5, 6}, {"xy", "longer"}, {}, {1, 1})});
  ASSERT_EQ(b.view.LineCount(), 3u);
  EXPECT_EQ(b.view.LineText(1), "s> \t....xy");
  EXPECT_EQ(b.view.LineText(2), "s> \t.....longer");
}

TEST(AnnotateSites, SkippedSitesAndRows) {
  const TSeqSet set = Alignment({{"seq1", "ACGT"}, {"seq2", "ACGT"}});
  // A position not in the sequence, a row for a sequence the alignment lacks, a name that
  // differs in case, and rows lacking the entries their match type needs.
  const TaTFSet direct =
      Set(kMatchDirect, 0, {"seq1", "seqX", "SEQ1", "seq1"}, {3, 1, 1, 1}, {"a", "b", "c", "d"}, {"GTAA", "A", "A"});
  const TaTFSet length = Set(kMatchLength, 0, {"seq2", "seq2"}, {1, 2}, {"e", "f"}, {}, {9});
  const TAnnotated a = Annotate(set, Sets({direct, length}));
  // "GTAA" at 3 ends at residue 6; the length site 1..9 ends at residue 9.
  EXPECT_EQ(a.shown, (Msgs{kNotFound, kNotFound}));
  EXPECT_EQ(a.seqLines, (ADWord{0, 1}));
  ASSERT_EQ(a.view.LineCount(), 2u);
  EXPECT_EQ(Styles(a.view, 0) + Styles(a.view, 1), std::string(22, '.'));
}

TEST(AnnotateSites, BothEndsOfASiteAreLookedUpBeforeItIsSkipped) {
  // Each end that is not in the sequence shows its own message; the row is then skipped whole.
  const TSeqSet set = Alignment({{"s", "AC-GT"}});
  struct TCase {
    std::uint32_t pos, length;
    std::size_t messages;
  };
  const std::vector<TCase> cases = {
      {2, 2, 0},  // C..G, across the gap: marked
      {3, 3, 1},  // ends past the last residue
      {0, 2, 1},  // starts before the first residue (no leading gap holds 0)
      {9, 4, 2},  // starts and ends outside the sequence
      {0, 9, 2},  // begins before it and ends past it
  };
  for (const auto& c : cases) {
    const TAnnotated a = Annotate(set, {Set(kMatchLength, SetColors[0], {"s"}, {c.pos}, {"L"}, {}, {c.length})});
    EXPECT_EQ(a.shown, Msgs(c.messages, kNotFound)) << c.pos << "+" << c.length;
    EXPECT_EQ(a.view.LineCount(), c.messages == 0 ? 2u : 1u) << "a skipped site places no label";
  }
}

TEST(AnnotateSites, FewerGaplessEntriesThanSequences) {
  // After a load that stopped early the table may belong to a smaller alignment.
  const TSeqSet set = Alignment({{"seq1", "ACGT"}, {"seq2", "ACGT"}});
  const TAnnotated a =
      Annotate(set, {Set(kMatchDirect, SetColors[0], {"seq1", "seq2"}, {1, 1}, {"a", "b"}, {"A", "A"})},
               TGaplessTable(Alignment({{"seq1", "ACGT"}})));
  // Neither end of seq2's site is in the table: one message for each.
  EXPECT_EQ(a.shown, (Msgs{kNotFound, kNotFound}));
  ASSERT_EQ(a.view.LineCount(), 3u);
  EXPECT_EQ(a.seqLines, (ADWord{0, 2}));
  EXPECT_EQ(Styles(a.view, 0), kNoMark + "b...");
  EXPECT_EQ(a.view.LineText(2), kPrefix2 + "ACGT");
}

TEST(AnnotateSites, NothingWithoutSequencesOrSets) {
  const TSeqSet set = Alignment({{"seq1", "ACGT"}});
  EXPECT_EQ(Annotate(set, {}).view.LineCount(), 0u);
  EXPECT_EQ(Annotate(set, {}).seqLines, (ADWord{9, 9, 9}));
  EXPECT_EQ(Annotate(TSeqSet(), ExampleSets()).view.LineCount(), 0u);
  // A set with no rows still writes the sequences.
  const TAnnotated a = Annotate(set, TaTFSet(1));
  EXPECT_EQ(a.view.PlainText(), kPrefix1 + "ACGT\n");
  EXPECT_EQ(a.seqLines, ADWord{0});
}

// ---- conserved windows ----

TConserved ExampleScores() {
  TConserved c;
  c.NScores = 2;
  c.ScoreNames = {"ML", "S2"};
  c.Thresholds = {0.05L, 3.0L};
  c.Scores = {{0.01L, -1, 0.30L}, {2.5L, 2.9L, 4.1L}};
  c.WinStart = {1, 11, 21};
  c.WinEnd = {20, 30, 40};
  return c;
}

TEST(MarkConservedWindows, ColoursWindowsWhoseTickedScoresAreBelowTheirThresholds) {
  const TSeqSet set = Alignment({{"seq1", kSeq1}, {"seq2", kSeq2}});
  const std::string first30 = kNoMark + std::string(30, 'y') + std::string(10, '.'), none(47, '.');
  struct TCase {
    AByte criteria;
    long double firstThreshold;
    std::string backs;
  };
  const std::vector<TCase> cases = {
      {{1, 1}, 0.05L, first30}, {{0, 1}, 0.05L, first30}, {{1, 0}, 0.05L, first30},
      {{0, 0}, 0.05L, none},    {{1, 0}, -1, none},  // strictly below: the -1 of an N/A score does not undercut -1
      {{1}, 0.05L, none},                            // one byte for two scores
  };
  for (const auto& c : cases) {
    TQueuedUiHost host;
    TRichDocument view;
    ADWord seqLines;
    AnnotateSites(set, ExampleSets(), view, TGaplessTable(set), seqLines, host);
    TConserved scores = ExampleScores();
    scores.Thresholds[0] = c.firstThreshold;
    MarkConservedWindows(set, view, scores, c.criteria, seqLines);
    EXPECT_EQ(Backs(view, 0), c.backs);
    EXPECT_EQ(Backs(view, 2), c.backs);
    EXPECT_EQ(Backs(view, 1) + Backs(view, 3), std::string(94, '.'));  // label lines never
  }
}

TEST(MarkConservedWindows, StaleLinesAndWindowsPastTheEnd) {
  const TSeqSet set = Alignment({{"seq1", "ACGT"}, {"seq2", "ACGT"}, {"seq3", "ACGT"}});
  TConserved scores;
  scores.NScores = 1;
  scores.Thresholds = {1};
  scores.Scores = {{0, 0}};
  scores.WinStart = {0, 3};
  scores.WinEnd = {1, 9};  // the first starts before column 1, the second runs past column 4
  TRichDocument view;
  for (const char* line : {"seq1> \tACGT", "seq2> \tACGT", "other"}) view.AppendLine(line);
  // Lines of an earlier view: two entries for three sequences, one past the view's end.
  MarkConservedWindows(set, view, scores, {1}, {1, 7});
  EXPECT_EQ(Backs(view, 0), kNoMark + "....");
  EXPECT_EQ(Backs(view, 1), kNoMark + "y.yy");
  EXPECT_EQ(Backs(view, 2), ".....");
  EXPECT_EQ(view.FormatAt(1, 11), TCharFormat{});  // the break
}

TEST(MarkConservedWindows, ShortTablesJudgeOnlyTheWindowsTheyHold) {
  const TSeqSet set = Alignment({{"seq1", std::string(40, 'A')}});
  TConserved scores = ExampleScores();
  scores.Scores[1].resize(1);  // a reading that stopped part-way
  TRichDocument view;
  view.AppendLine(kPrefix1 + std::string(40, 'A'));
  MarkConservedWindows(set, view, scores, {1, 1}, {0});
  EXPECT_EQ(Backs(view, 0), kNoMark + std::string(20, 'y') + std::string(20, '.'));
  scores.Thresholds.resize(1);  // the ticked second score has no threshold
  TRichDocument other;
  other.AppendLine(kPrefix1 + std::string(40, 'A'));
  MarkConservedWindows(set, other, scores, {1, 1}, {0});
  EXPECT_EQ(Backs(other, 0), std::string(47, '.'));
}

TEST(Annotate, SavedRtfShowsTheMarks) {
  const TSeqSet set = Alignment({{"s", "AC"}});
  TQueuedUiHost host;
  TRichDocument view;
  ADWord seqLines;
  AnnotateSites(set, {Set(kMatchDirect, SetColors[0], {"s"}, {1}, {"L"}, {"AG"})}, view, TGaplessTable(set), seqLines,
                host);
  std::string rtf;
  WriteRtf(view, [&rtf](std::string_view chunk) { rtf += chunk; });
  EXPECT_NE(rtf.find("\\red0\\green0\\blue255"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\ul"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\strike"), std::string::npos) << rtf;
}

}  // namespace
}  // namespace veltra
