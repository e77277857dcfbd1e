#include "TFFile.h"

#include <gtest/gtest.h>

#include "ShownTexts.h"
#include "TestFiles.h"
#include "ktui/TQueuedUiHost.h"

namespace veltra {
namespace {

using Msgs = std::vector<std::string>;

AString ColumnTexts(const TTextColumn& column) {
  AString texts;
  for (std::size_t i = 0; i < column.size(); ++i) texts.emplace_back(column[i]);
  return texts;
}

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
  EXPECT_EQ(sets[0].Positions, (ADWord{5, 7}));
  EXPECT_EQ(ColumnTexts(sets[0].Labels), (AString{"A1", "A2"}));
  EXPECT_EQ(ColumnTexts(sets[0].Sites), (AString{"ACGT", "ACCT"}));
  EXPECT_EQ(sets[1].Name, "SiteB");
  EXPECT_EQ(sets[1].MatchType, kMatchCaseSensitive);
  EXPECT_EQ(sets[1].Color, 0x00FF00u);
  EXPECT_EQ(sets[1].Comment, "");
  EXPECT_EQ(ColumnTexts(sets[1].Sites), (AString{"ttGACAtt"}));
  EXPECT_EQ(sets[1].Positions, (ADWord{20}));
  EXPECT_EQ(sets[2].Name, "SiteC");
  EXPECT_EQ(sets[2].MatchType, kMatchLength);
  EXPECT_EQ(sets[2].Color, 0x0000FFu);
  EXPECT_EQ(ColumnTexts(sets[2].SeqNames), (AString{"seq2"}));
  EXPECT_EQ(sets[2].Positions, (ADWord{30}));
  EXPECT_EQ(ColumnTexts(sets[2].Labels), (AString{"C1"}));
  EXPECT_EQ(sets[2].Lengths, (ADWord{6}));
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
  EXPECT_EQ(sets[0].Positions, (ADWord{3}));
  EXPECT_EQ(ColumnTexts(sets[0].Labels), (AString{"L1"}));
  EXPECT_EQ(ColumnTexts(sets[0].Sites), (AString{"aBCd"}));
}

TEST(ReadTFFile, KeepsTheFailingSetAndGivesNoColours) {
  // Sizing the list to each set read drops the entries past the first at once: only the first
  // keeps what it held, where the reading does not overwrite it.
  TaTFSet sets(5);
  sets[0].Lengths = {99};
  sets[0].Color = 7;
  sets[1].Sites = {"old"};
  sets[4].Name = "dropped";
  const std::string text = kSiteExample.substr(0, kSiteExample.find("[TF]\nName = SiteC")) +
                           "[TF]\nName = SiteB2\nMatchType = direct\n[[TABLE]]\nq 4 L s\nr ? L s\n*\n";
  EXPECT_EQ(ReadSets(text.substr(text.find("[TF]\nName = SiteB")), sets), Msgs{"Conversion error [1]"});
  ASSERT_EQ(sets.size(), 2u);  // sized to the sets reached, the failing one included
  EXPECT_EQ(sets[0].Name, "SiteB");
  EXPECT_EQ(sets[0].Lengths, (ADWord{99}));
  EXPECT_EQ(sets[0].Color, 7u);
  EXPECT_EQ(sets[1].Name, "SiteB2");
  EXPECT_EQ(ColumnTexts(sets[1].SeqNames), (AString{"q", "r"}));
  EXPECT_EQ(sets[1].Positions, (ADWord{4, 0}));
  EXPECT_TRUE(sets[1].Sites.empty());
  EXPECT_EQ(sets[1].Color, 0u);

  TaTFSet untouched(1);
  untouched[0].Name = "kept";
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

// Texts of one length, one of another after them, and empty texts at the start, between and at
// the end all keep their places.
TEST(TTextColumn, KeepsEachTextInItsPlace) {
  const AString cases[] = {{},
                           {""},
                           {"", ""},
                           {"ab", "cd", "ef"},
                           {"ab", "cd", "e", "fg"},
                           {"", "ab", "", "c", ""},
                           {"x", "yz", "0123456789abcdefg"}};
  for (const AString& texts : cases) {
    TTextColumn column;
    for (const std::string& t : texts) column.push_back(t);
    EXPECT_EQ(ColumnTexts(column), texts);
    EXPECT_EQ(column.empty(), texts.empty());
  }
  EXPECT_EQ((TTextColumn{"a", ""}), (TTextColumn{"a", ""}));
  EXPECT_NE((TTextColumn{"a", ""}), (TTextColumn{"", "a"}));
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
