#include "TFFile.h"

#include <gtest/gtest.h>

#include "Gzip.h"
#include "SetColumns.h"
#include "ShownTexts.h"
#include "TestFiles.h"
#include "ktio/IoError.h"
#include "ktui/TQueuedUiHost.h"

namespace veltra {
namespace {

using Msgs = std::vector<std::string>;
using TTextField = TaTFSet::TTextField;
using TNumberField = TaTFSet::TNumberField;

std::vector<std::string> ReadSets(const std::string& text, TaTFSet& sets) {
  return ShownReading(ReadTFFile, text, sets);
}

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

TEST(ReadTFFile, ReadsTheExample) {
  TaTFSet sets;
  EXPECT_EQ(ReadSets(kSiteExample, sets), Msgs{});
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].Name, "SiteA");
  EXPECT_EQ(sets[0].MatchType, kMatchDirect);
  EXPECT_EQ(sets[0].Color, 0xFF0000u);
  EXPECT_EQ(sets[0].Comment, "#seq pos label site");
  EXPECT_EQ(ColumnTexts(sets[0].SeqNames), (AString{"seq1", "seq2"}));
  EXPECT_EQ(Values(sets[0].Positions), (ADWord{5, 7}));
  EXPECT_EQ(ColumnTexts(sets[0].Labels), (AString{"A1", "A2"}));
  EXPECT_EQ(ColumnTexts(sets[0].Sites), (AString{"ACGT", "ACCT"}));
  EXPECT_EQ(sets[1].Name, "SiteB");
  EXPECT_EQ(sets[1].MatchType, kMatchCaseSensitive);
  EXPECT_EQ(sets[1].Color, 0x00FF00u);
  EXPECT_EQ(sets[1].Comment, "");
  EXPECT_EQ(ColumnTexts(sets[1].Sites), (AString{"ttGACAtt"}));
  EXPECT_EQ(Values(sets[1].Positions), (ADWord{20}));
  EXPECT_EQ(sets[2].Name, "SiteC");
  EXPECT_EQ(sets[2].MatchType, kMatchLength);
  EXPECT_EQ(sets[2].Color, 0x0000FFu);
  EXPECT_EQ(ColumnTexts(sets[2].SeqNames), (AString{"seq2"}));
  EXPECT_EQ(Values(sets[2].Positions), (ADWord{30}));
  EXPECT_EQ(ColumnTexts(sets[2].Labels), (AString{"C1"}));
  EXPECT_EQ(Values(sets[2].Lengths), (ADWord{6}));
  EXPECT_TRUE(sets[2].Sites.empty());
}

TEST(ReadTFFile, ReportsEachFailureByItsMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string head = "[TF]\nName = S\nMatchType = direct\n";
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
  EXPECT_EQ(ReadSets("[tf]\nName = My Set;\nMatchType = case - sensitive\n[[TABLE]]\n\t s1  3 L1 aBCd extra\n", sets),
            Msgs{});
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].Name, "MySet");
  EXPECT_EQ(sets[0].MatchType, kMatchCaseSensitive);
  EXPECT_EQ(ColumnTexts(sets[0].SeqNames), (AString{"s1"}));
  EXPECT_EQ(Values(sets[0].Positions), (ADWord{3}));
  EXPECT_EQ(ColumnTexts(sets[0].Labels), (AString{"L1"}));
  EXPECT_EQ(ColumnTexts(sets[0].Sites), (AString{"aBCd"}));
}

TEST(ReadTFFile, KeepsTheFailingSetAndGivesNoColours) {
  // Sizing the list to each set read drops the entries past the first at once: only the first
  // keeps what it held, where the reading does not overwrite it.
  TaTFSet sets(5);
  sets.SetNumbers(0, TNumberField::Lengths, {99});
  sets.SetColor(0, 7);
  sets.SetTexts(1, TTextField::Sites, {"old"});
  sets.SetText(4, TTextField::Name, "dropped");
  const std::string text = kSiteExample.substr(0, kSiteExample.find("[TF]\nName = SiteC")) +
                           "[TF]\nName = SiteB2\nMatchType = direct\n[[TABLE]]\nq 4 L s\nr ? L s\n*\n";
  EXPECT_EQ(ReadSets(text.substr(text.find("[TF]\nName = SiteB")), sets), Msgs{"Conversion error [1]"});
  ASSERT_EQ(sets.size(), 2u);  // sized to the sets reached, the failing one included
  EXPECT_EQ(sets[0].Name, "SiteB");
  EXPECT_EQ(Values(sets[0].Lengths), (ADWord{99}));
  EXPECT_EQ(sets[0].Color, 7u);
  EXPECT_EQ(sets[1].Name, "SiteB2");
  EXPECT_EQ(ColumnTexts(sets[1].SeqNames), (AString{"q", "r"}));
  EXPECT_EQ(Values(sets[1].Positions), (ADWord{4, 0}));
  EXPECT_TRUE(sets[1].Sites.empty());
  EXPECT_EQ(sets[1].Color, 0u);

  TaTFSet untouched(1);
  untouched.SetText(0, TTextField::Name, "kept");
  EXPECT_EQ(ReadSets("no sets here\n", untouched), Msgs{"No [TF] block found!"});
  ASSERT_EQ(untouched.size(), 1u);
  EXPECT_EQ(untouched[0].Name, "kept");
}

TEST(ReadTFFile, ColoursRepeatEveryEightSetsFromTheSeventh) {
  const std::uint32_t expected[] = {0xFF0000,   0x00FF00,   0x0000FF,   0xFFFF00,   0xFF00FF,
                                    0x00FFFF,   0xFFFF0000, 0xF0FF0000, 0x00FF00FF, 0x00FF0FF0,
                                    0x00FFFF00, 0x010EF000, 0x01FE0000, 0x10EF0000, 0xFFFF0000};
  for (std::uint32_t k = 0; k < std::size(expected); ++k) EXPECT_EQ(SetColor(k), expected[k]) << k;

  std::string text;
  for (int k = 0; k < 7; ++k) text += "[TF]\nName = S\nMatchType = length\n[[TABLE]]\na 1 b 2\n*\n";
  TaTFSet sets;
  EXPECT_EQ(ReadSets(text, sets), Msgs{});
  ASSERT_EQ(sets.size(), 7u);
  EXPECT_EQ(sets[6].Color, 0xFFFF0000u);
  EXPECT_EQ(sets[5].Color, 0x00FFFFu);
}

// Texts of one length, one of another after them, empty texts at the start, between and at the
// end, texts of 255 bytes and more (whose length takes more than its byte), and a text longer
// than a block all keep their places, also where a group of 16 or a block ends.
TEST(TTextStore, KeepsEachTextInItsPlace) {
  AString many;
  for (int i = 0; i < 40; ++i)
    many.push_back(std::string(static_cast<std::size_t>(i % 7), static_cast<char>('a' + i % 26)));
  AString blocks;
  for (int i = 0; i < 3000; ++i)
    blocks.push_back(std::string(static_cast<std::size_t>(30 + i % 5), static_cast<char>('A' + i % 26)));
  const AString cases[] = {{},
                           {""},
                           {"", ""},
                           {"ab", "cd", "ef"},
                           {"ab", "cd", "e", "fg"},
                           {"", "ab", "", "c", ""},
                           {"x", std::string(254, 'y'), std::string(255, 'z'), std::string(300, 'w'), "v"},
                           {"x", std::string(70000, 'L'), "y", ""},
                           many,
                           blocks};
  for (const AString& texts : cases) {
    TTextStore store;
    for (const std::string& t : texts) store.push_back(t);
    ASSERT_EQ(store.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(store[i], texts[i]) << i;
  }
}

// A field written again, or while other sets have been written after its own, leaves the set's
// other fields and the other sets as they were; a copy holds the same sets.
TEST(TaTFSet, WritingAFieldKeepsEverythingElse) {
  TaTFSet sets(2);
  sets.SetText(0, TTextField::Name, "first");
  sets.SetTexts(0, TTextField::SeqNames, {"s1", "s2"});
  sets.SetNumbers(0, TNumberField::Positions, {3, 4});
  sets.SetTexts(0, TTextField::Labels, {"a", "b"});
  sets.SetText(1, TTextField::Name, "second");
  sets.SetTexts(1, TTextField::Sites, {"ACGT"});
  sets.SetNumbers(1, TNumberField::Lengths, {9});
  // Before its last field, after another set's, and over itself.
  sets.SetText(0, TTextField::Comment, "#c");
  sets.SetTexts(0, TTextField::Sites, {"x", "yz"});
  sets.SetTexts(0, TTextField::Labels, {"L"});
  sets.SetNumbers(0, TNumberField::Lengths, {7, 8});
  sets.SetMatchType(1, kMatchLength);
  for (const TaTFSet& s : {sets, TaTFSet(sets)}) {
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].Name, "first");
    EXPECT_EQ(s[0].Comment, "#c");
    EXPECT_EQ(ColumnTexts(s[0].SeqNames), (AString{"s1", "s2"}));
    EXPECT_EQ(Values(s[0].Positions), (ADWord{3, 4}));
    EXPECT_EQ(ColumnTexts(s[0].Labels), AString{"L"});
    EXPECT_EQ(ColumnTexts(s[0].Sites), (AString{"x", "yz"}));
    EXPECT_EQ(Values(s[0].Lengths), (ADWord{7, 8}));
    EXPECT_EQ(s[1].Name, "second");
    EXPECT_EQ(s[1].MatchType, kMatchLength);
    EXPECT_TRUE(s[1].SeqNames.empty());
    EXPECT_EQ(ColumnTexts(s[1].Sites), AString{"ACGT"});
    EXPECT_EQ(Values(s[1].Lengths), ADWord{9});
  }
  sets.resize(1);
  EXPECT_EQ(sets[0].Name, "first");
}

// The keys are searched from a set's header to the end of the file, past its block, and a set
// is read whatever lines its block and the lines before it have; a file of many pieces and of
// large blocks reads as a small one.
TEST(ReadTFFile, SearchesKeysToTheEndOfTheFile) {
  TaTFSet sets;
  EXPECT_EQ(ReadSets("[TF]\nMatchType = length\n[[TABLE]]\na 1 b 2\n*\n[TF]\nName = Later\nMatchType = direct\n"
                     "[[TABLE]]\nc 3 d e\n*\n",
                     sets),
            Msgs{});
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].Name, "Later");
  EXPECT_EQ(sets[0].MatchType, kMatchLength);
  EXPECT_EQ(sets[1].Name, "Later");
  // A table found only in a later block lies past the block's end.
  EXPECT_EQ(ReadSets("[TF]\nName = S\nMatchType = direct\n*\n[TF]\nName = T\n[[TABLE]]\na 1 b c\n*\n", sets),
            Msgs{"Could not find data in [[TABLE]]"});
  EXPECT_EQ(ReadSets("[TF]\nName = S\n*\n[TF]\n*\nMatchType = case-sensitive\n[[TABLE]]\na 1 b c\n", sets),
            Msgs{"Could not find data in [[TABLE]]"});
  EXPECT_EQ(sets[0].MatchType, kMatchCaseSensitive);

  std::string text(10000, '\n');
  for (int k = 0; k < 30000; ++k) {
    text += "junk " + std::to_string(k) + "\n[TF]\nName = S" + std::to_string(k) +
            "\nMatchType = direct\n[[TABLE]]\nseq " + std::to_string(k) + " L ACGT\n*\n";
  }
  text += "[TF]\nName = Big\nMatchType = length\n[[TABLE]]\n";
  for (int j = 0; j < 20000; ++j) text += "seq " + std::to_string(j) + " label" + std::to_string(j) + " 5\n";
  ASSERT_GT(text.size(), 2u << 20);
  for (const bool packed : {false, true}) {
    TaTFSet big;
    EXPECT_EQ(ReadSets(packed ? Gzipped(text) : text, big), Msgs{});
    ASSERT_EQ(big.size(), 30001u);
    EXPECT_EQ(big[29999].Name, "S29999");
    EXPECT_EQ(Values(big[29999].Positions), ADWord{29999});
    EXPECT_EQ(ColumnTexts(big[12345].Sites), AString{"ACGT"});
    EXPECT_EQ(big[30000].SeqNames.size(), 20000u);
    EXPECT_EQ(big[30000].Labels[19999], "label19999");
    EXPECT_EQ(big[30000].Positions[19999], 19999u);
    EXPECT_EQ(big[30000].Color, SetColor(30000));
  }
}

// A file that fails part-way (a cut gzip file) fails as a whole, even after a set that failed
// before the cut: no message, and the sets are left as they were.
TEST(ReadTFFile, AFileThatCannotBeReadWholeLeavesTheSets) {
  std::string text = "[TF]\nName = S\nMatchType = direct\n[[TABLE]]\na x b c\n*\n";
  for (int k = 0; k < 20000; ++k) text += "more lines after the failing set " + std::to_string(k) + "\n";
  const std::string packed = Gzipped(text);
  TTempDir dir;
  WriteText(dir / "cut.txt.gz", packed.substr(0, packed.size() - 10));
  TQueuedUiHost host;
  TaTFSet sets(2);
  sets.SetText(0, TTextField::Name, "kept");
  EXPECT_THROW(ReadTFFile(dir / "cut.txt.gz", sets, host), EInOutError);
  EXPECT_EQ(Texts(host), Msgs{});
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].Name, "kept");
}

// A file that cannot be opened holds no lines, so no block is found.
TEST(ReadTFFile, AMissingFileHasNoBlock) {
  TTempDir dir;
  TQueuedUiHost host;
  TaTFSet sets;
  ReadTFFile(dir / "none.txt", sets, host);
  EXPECT_EQ(Texts(host), Msgs{"No [TF] block found!"});
  EXPECT_TRUE(sets.empty());
}

}  // namespace
}  // namespace veltra
