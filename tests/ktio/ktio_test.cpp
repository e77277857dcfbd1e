/*
 * Checks the text helpers of ktio on fixed inputs, mostly where their edges lie: number
 * formatting, character and substring searches, string clean-up, splitting, column reading and
 * byte copying. Text positions count from 1 throughout, so a search can return 0 for "not found",
 * while the byte helpers work with offsets from 0. Each test calls the functions directly and
 * shares nothing with the others.
 */
#include "ktio/ktio.h"

#include <gtest/gtest.h>

#include <cmath>

// The second value is the largest that 32 unsigned bits hold; a signed conversion on the way would
// print it as -1.
TEST(IntStr, Extremes) {
  EXPECT_EQ(IntStr(0), "0");
  EXPECT_EQ(IntStr(4294967295u), "4294967295");
}

// A value is first rounded to 17 significant digits, then to the decimals asked for, halves going
// away from zero: 1/1024 is 0.0009765625 and becomes 0.000976563 at nine decimals. The width is a
// minimum: 2.5 at width 8 gets three spaces in front, and longer text is never cut.
TEST(FloatStrWD, RoundsAt17DigitsThenHalfUp) {
  struct Row {
    long double value;
    int width, decimals;
    const char* text;
  };
  const Row rows[] = {
      {1.0L / 1024, 10, 9, "0.000976563"},
      {2.5L, 8, 3, "   2.500"},
      {0.5L, 10, 9, "0.500000000"},
      {-0.5L, 10, 9, "-0.500000000"},
      {0.0L, 10, 9, "0.000000000"},
      {1.0L, 0, 0, "1"},
      {0.5L, 0, 0, "1"},  // half rounds up, not to even
      {2.5L, 0, 0, "3"},
      {9.9996L, 0, 3, "10.000"},  // carry into a new leading digit
      {0.0004L, 0, 3, "0.000"},
      {0.0005L, 0, 3, "0.001"},
      {0.00005L, 0, 3, "0.000"},  // below the first kept digit's half
      {123456789.125L, 0, 2, "123456789.13"},
      {1e20L, 0, 1, "100000000000000000000.0"},
      {-1234.5678L, 12, 2, "    -1234.57"},
      // A value just below a half whose 17-digit form is the half rounds up.
      {0.1L + 0.2L, 0, 16, "0.3000000000000000"},
      {static_cast<long double>(0.1f), 0, 9, "0.100000001"},
      {static_cast<long double>(2.0f / 3.0f), 0, 9, "0.666666687"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(FloatStrWD(r.value, r.width, r.decimals), r.text) << static_cast<double>(r.value);
  }
  // Without width and decimals the result equals that of the row with width 10 and nine decimals,
  // here 11 characters and so already wider than the width.
  EXPECT_EQ(FloatStr(0.5L), "0.500000000");
  EXPECT_EQ(FloatStr(0.5L).size(), 11u);
}

TEST(FloatStrWD, SeventeenDigitsDecideBeforeDecimals) {
  // 0.1249999999999999999 (80-bit) is 0.12500000000000000 at 17 digits, so two decimals give 0.13.
  const long double v = 0.125L - 1e-19L;
  // Rounding straight to two decimals would give 0.12, as the value lies just below the half.
  EXPECT_EQ(FloatStrWD(v, 0, 2), "0.13");
}

// With true, FilterChar drops the listed characters; with false it keeps only those. A dropped
// character comes back as NUL.
TEST(Search, CharAndSubstringPositions) {
  EXPECT_EQ(FilterChar(true, 'A', "-~"), 'A');
  EXPECT_EQ(FilterChar(true, '-', "-~"), '\0');
  EXPECT_EQ(FilterChar(false, '-', "-~"), '-');
  EXPECT_EQ(FilterChar(false, 'A', "-~"), '\0');

  const std::string path = "C:\\a\\b\\prog.exe";
  // The backward search starts at the given position and returns the last match at or before it:
  // the backslashes stand at 3, 5 and 7.
  EXPECT_EQ(CharPosBack('\\', path, static_cast<std::uint32_t>(path.size())), 7u);
  EXPECT_EQ(CharPosBack('\\', path, 0), 0u);  // only position 1 is examined
  EXPECT_EQ(CharPosBack('C', path, 0), 1u);
  EXPECT_EQ(CharPosBack('x', "ab", 3), 0u);  // start beyond the end
  // A start of 0 acts as 1. The start itself is examined, so from 3 the next b is at 4, and from
  // 5, past the end, there is none.
  EXPECT_EQ(CharPosFrom('b', "abab", 0), 2u);
  EXPECT_EQ(CharPosFrom('b', "abab", 3), 4u);
  EXPECT_EQ(CharPosFrom('b', "abab", 5), 0u);
  EXPECT_EQ(CharCount('a', "banana"), 3u);

  EXPECT_EQ(StrPosFrom("XABAB", "AB", 1), 2u);
  EXPECT_EQ(StrPosFrom("XABAB", "AB", 3), 4u);
  // From position 5 a single character is left, too few for a match of two.
  EXPECT_EQ(StrPosFrom("XABAB", "AB", 5), 0u);
  EXPECT_EQ(StrPosFrom("", "AB", 1), 0u);
  EXPECT_EQ(StrPosFrom("AB", "", 1), 0u);
  EXPECT_EQ(StrPosFrom("A", "AB", 1), 0u);
}

TEST(Transforms, FilterReplaceCollapsePadCopy) {
  EXPECT_EQ(FilterChars(true, "A-C~G", "-~"), "ACG");
  EXPECT_EQ(FilterChars(false, "A-C~G", "-~"), "-~");
  // The explicit length 3 keeps the NUL inside the string; without it the literal would end after
  // the A.
  EXPECT_EQ(FilterChars(true, std::string("A\0C", 3), "-"), "AC");  // a NUL is always dropped
  EXPECT_EQ(FilterChars(true, "", "-"), "");
  // Only the first 255 characters of the list count.
  const std::string longList = std::string(255, 'x') + "A";
  // The A is character 256 of the list and so does not count: both A's stay, while the x is
  // dropped.
  EXPECT_EQ(FilterChars(true, "AAx", longList), "AA");

  EXPECT_EQ(ReplaceChars("A~C-G", '-', "~-"), "A-C-G");
  // A run shrinks to one separator but does not vanish, so the comma at the end stays.
  EXPECT_EQ(CollapseRuns("a,,,b,c,,", ','), "a,b,c,");
  // Only a to z change: the byte 0xe4 and the brace, which directly follows z in ASCII, stay as
  // they are.
  EXPECT_EQ(UpperCaseAscii("acgT\xe4z{"), "ACGT\xe4Z{");

  // An empty string is left empty instead of being filled up to the length.
  EXPECT_EQ(PadTo("", '-', 5), "");
  EXPECT_EQ(PadTo("ACG", '-', 5), "ACG--");
  EXPECT_EQ(PadTo("ACGTA", '-', 3), "ACGTA");

  EXPECT_EQ(CopyRange("ABCDE", 2, 4), "BCD");
  EXPECT_EQ(CopyRange("ABCDE", 4, 2), "");
  EXPECT_EQ(CopyRange("ABCDE", 4, 9), "DE");
  EXPECT_EQ(CopyRange("ABCDE", 6, 9), "");
  // The count is taken before the start is moved: 1 - (-1) + 1 = 3 characters, then read from
  // position 1.
  EXPECT_EQ(CopyRange("ABCDE", -1, 1), "ABC");  // first below 1 is 1, count unchanged
}

TEST(Transforms, NormalizeSeparators) {
  struct Row {
    const char* in;
    const char* out;
    std::uint32_t fields;
  };
  const Row rows[] = {
      {"", "", 0},         {" \t \t", "", 0}, {"word", "word", 1}, {"  a\t\tb  c ", "a b c", 3},
      {"\ta b", "a b", 2}, {" x", "x", 1},
  };
  for (const auto& r : rows) {
    // Starting at 99 shows that the count is written even when it is 0.
    std::uint32_t n = 99;
    EXPECT_EQ(NormalizeSeparators(r.in, " \t", n), r.out) << r.in;
    EXPECT_EQ(n, r.fields) << r.in;
  }
}

// The split falls at the first separator, so later ones stay in the second part. Without a
// separator both outputs are emptied, and the old values do not survive.
TEST(Splitting, AtCharAndByChar) {
  std::string before = "x", after = "y";
  EXPECT_TRUE(SplitAtChar("key=value=2", '=', before, after));
  EXPECT_EQ(before, "key");
  EXPECT_EQ(after, "value=2");
  EXPECT_FALSE(SplitAtChar("novalue", '=', before, after));
  EXPECT_EQ(before, "");
  EXPECT_EQ(after, "");

  AString parts = {"untouched"};
  // Empty input returns 0 and leaves the list alone, so a caller must look at the count before
  // using the list. Other input replaces the old contents, and a separator at the end adds an
  // empty last part.
  EXPECT_EQ(SplitByChar("", ',', parts), 0u);
  EXPECT_EQ(parts, AString{"untouched"});
  EXPECT_EQ(SplitByChar("a,,b", ',', parts), 3u);
  EXPECT_EQ(parts, (AString{"a", "", "b"}));
  EXPECT_EQ(SplitByChar("a,,", ',', parts), 3u);
  EXPECT_EQ(parts, (AString{"a", "", ""}));
  EXPECT_EQ(SplitByChar("abc", ',', parts), 1u);
  EXPECT_EQ(parts, AString{"abc"});
}

TEST(Columns, ColumnCharsAndDistinct) {
  const AString rows = {"ACG", "A", "AC"};
  // A row too short for the column gives the fill character. The flag matters where every row is
  // too short, as in column 4: true gives an empty string, false one fill character per row.
  EXPECT_EQ(ColumnChars(rows, 2, '-', false), "C-C");
  EXPECT_EQ(ColumnChars(rows, 4, '-', true), "");
  EXPECT_EQ(ColumnChars(rows, 4, '-', false), "---");
  EXPECT_EQ(ColumnChars(rows, 0, '-', false), "");
  EXPECT_EQ(ColumnChars({}, 1, '-', false), "");
  EXPECT_EQ(DistinctCharCount("AAA"), 1u);
  EXPECT_EQ(DistinctCharCount("ACGT-"), 5u);
  EXPECT_EQ(DistinctCharCount(""), 0u);
}

TEST(Bytes, BlocksAndColours) {
  std::uint8_t buf[12] = {};
  FillBytes(buf, 7, 5);
  PutByte(buf, 6, 9);
  EXPECT_EQ(buf[4], 7);
  EXPECT_EQ(buf[5], 0);
  EXPECT_EQ(buf[6], 9);
  const std::uint8_t src[7] = {1, 2, 3, 4, 5, 6, 7};
  // Six bytes go from source offset 1 to target offset 5, so buf[5] to buf[10] become 2 to 7 and
  // the 9 at offset 6 is overwritten. The neighbours at 4 and 11 show that nothing spills over.
  CopyBytesAt(src, buf, 1, 5, 6);
  EXPECT_EQ(buf[4], 7);
  EXPECT_EQ(buf[5], 2);
  EXPECT_EQ(buf[10], 7);
  EXPECT_EQ(buf[11], 0);
  EXPECT_EQ(OffsetPtr(buf, 3), static_cast<void*>(buf + 3));
  // Red is the lowest byte and blue the third, the reverse of the usual RRGGBB notation.
  EXPECT_EQ(RedOf(0x00336699u), 0x99);
  EXPECT_EQ(GreenOf(0x00336699u), 0x66);
  EXPECT_EQ(BlueOf(0x00336699u), 0x33);
}
