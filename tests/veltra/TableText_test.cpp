// The table routines that both file readers share.
#include <gtest/gtest.h>

#include "TableText.h"

namespace veltra {
namespace {

TEST(ReadColumns, CutsLinesIntoEquallyWideColumns) {
  struct Case {
    AString lines;
    std::uint32_t first, last;
    AAString columns;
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
    AAString columns{{"old"}};
    ReadColumns(c.lines, c.first, c.last, columns, ' ', c.maxColumns);
    EXPECT_EQ(columns, c.columns) << c.lines.size() << " lines from " << c.first << " to " << c.last;
  }
}

TEST(StrsToNumbers, FailedTextsGiveZeroAndAreCounted) {
  ADWord ints{7, 7, 7, 7, 7};
  EXPECT_EQ(StrsToInts({"12", "+3", "x", "", "1.5"}, ints), 3u);
  EXPECT_EQ(ints, (ADWord{12, 3, 0, 0, 0}));
  AExt exts{9};
  EXPECT_EQ(StrsToExts({"-2.5e1", ".5", "N/A", "1,5"}, exts), 2u);
  EXPECT_EQ(exts, (AExt{-25.0L, 0.5L, 0, 0}));
  EXPECT_EQ(StrsToInts({}, ints), 0u);
  EXPECT_TRUE(ints.empty());
  // A value past 32 bits is no number, rather than its low bits (4294967301 would mark
  // residue 5).
  EXPECT_EQ(StrsToInts({"4294967295", "4294967301", "-1"}, ints), 1u);
  EXPECT_EQ(ints, (ADWord{4294967295u, 0, 4294967295u}));
  EXPECT_EQ(StrsToExts({}, exts), 0u);
  EXPECT_TRUE(exts.empty());
}

TEST(IndexOfName, FindsExactNamesFromStart) {
  const AString list{"ML", "S2", "ml", "ML"};
  EXPECT_EQ(IndexOfName(list, "ML", 0), 0);
  EXPECT_EQ(IndexOfName(list, "ML", 1), 3);
  EXPECT_EQ(IndexOfName(list, "ml", 0), 2);
  EXPECT_EQ(IndexOfName(list, "S", 0), -1);
  EXPECT_EQ(IndexOfName(list, "", 0), -1);
  EXPECT_EQ(IndexOfName(list, "ML", 4), -1);
  EXPECT_EQ(IndexOfName({}, "ML", 0), -1);
  EXPECT_EQ(IndexOfName({""}, "", 0), -1);
}

TEST(ReplaceInRange, ReplacesExactEntriesInsideTheRange) {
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
    AString list{"N/A", "n/a", "N/A", "1"};
    EXPECT_EQ(ReplaceInRange(list, c.find, "-1", c.from, c.to), c.count) << c.from << ".." << c.to;
    EXPECT_EQ(list, c.result) << c.from << ".." << c.to;
  }
  AString empty;
  EXPECT_EQ(ReplaceInRange(empty, "N/A", "-1", 0, 0), 0u);
}

}  // namespace
}  // namespace veltra
