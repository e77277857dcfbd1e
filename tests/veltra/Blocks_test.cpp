// The view as interleaved blocks of alignment columns.
#include "Blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ktRE/ktRE.h"

namespace veltra {
namespace {

using Lines = std::vector<std::string>;

// Two sequences of 7 columns, the first with a label line that runs past the alignment's end.
// Marked: columns 2 and 3 of s1 in blue, column 7 of s1 on yellow, the prefix of s22 in red.
TRichDocument Marked() {
  TRichDocument view;
  for (const char* line : {"s1> \tACGTACG", "s1> \t.L1....LONGER", "s22> \tAC-TACG"}) view.AppendLine(line);
  REColorRange(view, 0, 5 + 1, 2, 0xFF0000);
  REBackColorRange(view, 0, 5 + 6, 1, 0x00FFFF);
  REColorRange(view, 2, 0, 6, 0x0000FF);
  return view;
}

Lines TextOf(const TRichDocument& doc) {
  Lines lines;
  for (std::size_t line = 0; line < doc.LineCount(); ++line) lines.emplace_back(doc.LineText(line));
  return lines;
}

TEST(BlockView, CutsEveryLineIntoNumberedBlocks) {
  struct TCase {
    std::uint32_t columns;
    Lines first;        // the first lines written
    std::size_t count;  // and how many there are
  };
  const TCase cases[] = {
      {3,
       {"s1> \t1 ACG 3", "s1> \t  .L1", "s22> \t1 AC- 3", "",  //
        "s1> \t4 TAC 6", "s1> \t  ...", "s22> \t4 TAC 6", "",  //
        "s1> \t7 G 7", "s1> \t  .LONGER", "s22> \t7 G 7"},
       11},
      // One block: the label line whole.
      {7, {"s1> \t1 ACGTACG 7", "s1> \t  .L1....LONGER", "s22> \t1 AC-TACG 7"}, 3},
      {100, {"s1> \t1 ACGTACG 7", "s1> \t  .L1....LONGER", "s22> \t1 AC-TACG 7"}, 3},
      // Zero columns count as one: seven blocks of three lines and a blank line between.
      {0, {"s1> \t1 A 1", "s1> \t  .", "s22> \t1 A 1", "", "s1> \t2 C 2", "s1> \t  L", "s22> \t2 C 2"}, 27},
  };
  for (const auto& c : cases) {
    const Lines lines = TextOf(BlockView(Marked(), {0, 2}, c.columns));
    ASSERT_EQ(lines.size(), c.count) << c.columns;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.first.size())), c.first) << c.columns;
  }
}

TEST(BlockView, EveryCharacterKeepsItsFormat) {
  const TRichDocument blocks = BlockView(Marked(), {0, 2}, 3);
  // Line 0 "s1> \t1 ACG 3": C and G are columns 2 and 3, at 8 and 9.
  for (std::size_t c = 0; c < blocks.LineText(0).size(); ++c) {
    EXPECT_EQ(blocks.FormatAt(0, c).Color, c == 8 || c == 9 ? std::optional<TREColor>(0xFF0000) : std::nullopt) << c;
  }
  // Line 8 "s1> \t7 G 7": column 7 on yellow, at 7; the numbers and blanks plain.
  for (std::size_t c = 0; c < blocks.LineText(8).size(); ++c) {
    EXPECT_EQ(blocks.FormatAt(8, c).BackColor, c == 7 ? std::optional<TREColor>(0x00FFFF) : std::nullopt) << c;
  }
  // The prefix keeps its format in every block; the numbers after it do not take it.
  for (const std::size_t line : {2u, 6u, 10u}) {
    for (std::size_t c = 0; c < 6; ++c) EXPECT_EQ(blocks.FormatAt(line, c).Color, 0x0000FFu) << line << " " << c;
    EXPECT_FALSE(blocks.FormatAt(line, 6).Color) << line;
  }
}

TEST(BlockView, WidthOfTheNumbersAndLinesWithoutSequences) {
  TRichDocument view;
  view.AppendLine("s> \t" + std::string(12, 'A'));
  view.AppendLine("s> \t" + std::string(12, '.'));
  // The first number takes the width of the largest, 12.
  EXPECT_EQ(TextOf(BlockView(view, {0}, 10)),
            (Lines{"s> \t 1 AAAAAAAAAA 10", "s> \t   ..........", "", "s> \t11 AA 12", "s> \t   .."}));
  // No sequence line: the longest line sets the columns and no line is numbered.
  EXPECT_EQ(TextOf(BlockView(view, {}, 10)),
            (Lines{"s> \t   AAAAAAAAAA", "s> \t   ..........", "", "s> \t   AA", "s> \t   .."}));
  // Nothing to cut: the lines as they are.
  TRichDocument names;
  names.AppendLine("s> \t");
  EXPECT_EQ(TextOf(BlockView(names, {0}, 10)), Lines{"s> \t"});
  EXPECT_EQ(BlockView(TRichDocument(), {}, 10).LineCount(), 0u);
}

}  // namespace
}  // namespace veltra
