// The view document and the routines that mark it: indexes, the selection, formats and runs.
#include "ktRE/ktRE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "RtfReader.h"

namespace {

using TSel = std::pair<std::size_t, std::size_t>;

// Lines "AB", "", "CDE", "FGHI": indexes 0-1 AB, 2 break, 3 break, 4-6 CDE, 7 break, 8-11 FGHI.
TRichDocument FourLines() {
  TRichDocument doc;
  for (const char* l : {"AB", "", "CDE", "FGHI"}) doc.AppendLine(l);
  return doc;
}

// Every character's style, line by line, breaks included.
std::vector<std::vector<std::uint8_t>> Styles(const TRichDocument& doc) {
  std::vector<std::vector<std::uint8_t>> all;
  for (const auto& line : ShownContent(doc).Formats) {
    all.emplace_back();
    for (const auto& f : line) all.back().push_back(f.Style);
  }
  return all;
}

TEST(ktRE, LineIndexAndLineFromCharCountEachBreakAsOneCharacter) {
  const TRichDocument doc = FourLines();
  EXPECT_EQ(doc.CharCount(), 12u);
  const std::vector<std::size_t> starts = {0, 3, 4, 8};
  for (std::size_t line = 0; line < starts.size(); ++line) {
    EXPECT_EQ(RELineIndex(doc, line), starts[line]) << line;
    EXPECT_EQ(RELineFromChar(doc, RELineIndex(doc, line)), line) << line;
  }
  // A break belongs to the line it ends; past the end is the last line.
  const std::vector<TSel> charToLine = {{1, 0}, {2, 0}, {3, 1}, {7, 2}, {11, 3}, {12, 3}, {999, 3}};
  for (const auto& [index, line] : charToLine) EXPECT_EQ(RELineFromChar(doc, index), line) << index;
  EXPECT_EQ(RELineIndex(doc, 4), 12u);  // a line past the last: the end of the text
  EXPECT_EQ(RELineIndex(doc, 100), 12u);

  TRichDocument empty;
  EXPECT_EQ(empty.CharCount(), 0u);
  EXPECT_EQ(RELineFromChar(empty, 5), 0u);
  EXPECT_EQ(RELineIndex(empty, 0), 0u);
}

TEST(ktRE, Column0OfLine3IsTheCharacterAtItsLineIndex) {
  TRichDocument doc = FourLines();
  REColorRange(doc, 3, 0, 1, 0x0000FF);
  const std::size_t index = RELineIndex(doc, 3);
  EXPECT_EQ(doc.LineText(RELineFromChar(doc, index))[0], 'F');
  EXPECT_EQ(doc.FormatAt(3, 0).Color, 0x0000FFu);
  EXPECT_FALSE(doc.FormatAt(3, 1).Color);
  EXPECT_FALSE(doc.FormatAt(2, 3).Color);  // the break before it
}

TEST(ktRE, RangeRoutinesKeepTheUserSelectionAndReportEveryChange) {
  TRichDocument doc;
  doc.AppendLine("0123456789ABCDEFGHIJ");
  doc.AppendLine("second line");
  doc.Select(10, 5);
  std::vector<TSel> seen;
  doc.SetOnSelectionChange([&] { seen.emplace_back(doc.SelStart(), doc.SelLength()); });

  REColorRange(doc, 1, 2, 4, 0xFF);
  REBackColorRange(doc, 0, 0, 3, 0x00FFFF);
  REStyleRange(doc, 1, 0, 6, kREUnderline);
  REAddStyleRange(doc, 0, 12, 1, kREBold);
  EXPECT_EQ(TSel(doc.SelStart(), doc.SelLength()), TSel(10, 5));
  // Each: the stretch's start, its length, the start back as an insertion point, the length back.
  const std::vector<TSel> first = {{23, 0}, {23, 4}, {10, 0}, {10, 5}};
  ASSERT_GE(seen.size(), first.size());
  EXPECT_EQ(std::vector<TSel>(seen.begin(), seen.begin() + 4), first);
  EXPECT_EQ(seen.size(), 16u);
  // Only changes are reported: an insertion point at the stretch's start, a stretch of length 0.
  doc.Select(12, 0);
  seen.clear();
  REColorRange(doc, 0, 12, 0, 0xFF);
  EXPECT_TRUE(seen.empty());
}

TEST(ktRE, AddingAStyleKeepsTheOthersSettingReplacesThem) {
  TRichDocument doc;
  doc.AppendLine("ACGTACGT");
  REStyleRange(doc, 0, 0, 4, kREUnderline);
  REAddStyleRange(doc, 0, 2, 4, kREBold);  // half on underlined, half on plain characters
  REStyleRange(doc, 0, 6, 2, kREBold | kREStrikeOut);
  REStyleRange(doc, 0, 7, 1, kREUnderline);
  const std::uint8_t u = kREUnderline, b = kREBold, ub = kREUnderline | kREBold, bs = kREBold | kREStrikeOut;
  EXPECT_EQ(Styles(doc), (std::vector<std::vector<std::uint8_t>>{{u, u, ub, ub, b, b, bs, u, 0}}));
}

TEST(ktRE, StretchesAreCutAtTheirLinesEnd) {
  struct TCase {
    const char* name;
    std::size_t line, column, length;
    std::vector<std::vector<std::uint8_t>> styles;
  };
  const std::uint8_t i = kREItalic;
  const std::vector<TCase> cases = {
      {"inside", 2, 1, 1, {{0, 0, 0}, {0}, {0, i, 0, 0}, {0, 0, 0, 0, 0}}},
      {"past the line's end", 0, 1, 50, {{0, i, 0}, {0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"from past the line's end", 2, 7, 3, {{0, 0, 0}, {0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"on an empty line", 1, 0, 2, {{0, 0, 0}, {0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"a line past the last", 4, 0, 9, {{0, 0, 0}, {0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"length 0", 3, 1, 0, {{0, 0, 0}, {0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
      {"last line to its end", 3, 2, 5, {{0, 0, 0}, {0}, {0, 0, 0, 0}, {0, 0, i, i, 0}}},
  };
  for (const auto& c : cases) {
    TRichDocument doc = FourLines();
    REAddStyleRange(doc, c.line, c.column, c.length, kREItalic);
    EXPECT_EQ(Styles(doc), c.styles) << c.name;
    EXPECT_EQ(TSel(doc.SelStart(), doc.SelLength()), TSel(0, 0)) << c.name;
  }
}

TEST(ktRE, ASelectionReachesAcrossBreaksAndIsClippedToTheText) {
  TRichDocument doc = FourLines();
  doc.Select(1, 4);  // B, break, break, C
  RESetSelStyle(doc, kREBold);
  const std::uint8_t b = kREBold;
  EXPECT_EQ(Styles(doc), (std::vector<std::vector<std::uint8_t>>{{0, b, b}, {b}, {b, 0, 0, 0}, {0, 0, 0, 0, 0}}));

  doc.SetSelStart(11);
  doc.SetSelLength(100);
  EXPECT_EQ(TSel(doc.SelStart(), doc.SelLength()), TSel(11, 1));
  RESetSelBackColor(doc, 0x00FFFF);
  EXPECT_EQ(doc.FormatAt(3, 3).BackColor, 0x00FFFFu);
  EXPECT_FALSE(doc.FormatAt(3, 4).BackColor);  // the last line has no break to mark
  doc.SetSelStart(40);
  EXPECT_EQ(TSel(doc.SelStart(), doc.SelLength()), TSel(12, 0));
  RESelectRange(doc, 9, 9, 9);
  EXPECT_EQ(TSel(doc.SelStart(), doc.SelLength()), TSel(12, 0));
  doc.Clear();
  EXPECT_EQ(TSel(doc.SelStart(), doc.SelLength()), TSel(0, 0));
  EXPECT_EQ(doc.LineCount(), 0u);
}

TEST(ktRE, EqualNeighboursMergeSoRunsStayFew) {
  TRichDocument doc;
  doc.AppendLine(std::string(1000, 'A'));
  for (std::size_t c = 0; c < 1000; c += 2) REColorRange(doc, 0, c, 1, 0x0000FF);
  EXPECT_EQ(doc.LineRuns(0).size(), 1000u);  // alternating; the last plain one takes in the break
  for (std::size_t c = 1; c < 1000; c += 2) REColorRange(doc, 0, c, 1, 0x0000FF);
  ASSERT_EQ(doc.LineRuns(0).size(), 2u);
  EXPECT_EQ(doc.LineRuns(0)[1].Start, 1000u);
  // Overlapping stretches: the later wins where they meet.
  REBackColorRange(doc, 0, 10, 100, 0x00FFFF);
  REBackColorRange(doc, 0, 50, 100, 0x00FF00);
  EXPECT_EQ(doc.LineRuns(0).size(), 5u);
  EXPECT_EQ(doc.FormatAt(0, 49).BackColor, 0x00FFFFu);
  EXPECT_EQ(doc.FormatAt(0, 149).BackColor, 0x00FF00u);
  EXPECT_FALSE(doc.FormatAt(0, 150).BackColor);
}

// The literal form: one format per character, breaks included (the last line's too), each
// operation applied character by character. Random lines are appended and marked by stretches
// and by selections that reach across lines; after each step every character's format, and the
// runs of every line, must be the literal form's.
TEST(ktRE, RunsAgreeWithOneFormatPerCharacter) {
  std::mt19937 random(11);
  const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int round = 0; round < 40; ++round) {
    TRichDocument doc;
    std::vector<std::vector<TCharFormat>> literal;  // per line, its break last
    for (int step = 0; step < 60; ++step) {
      if (literal.empty() || pick(6) == 0) {
        const std::string line(pick(12), 'A');
        doc.AppendLine(line);
        literal.emplace_back(line.size() + 1);
        continue;
      }
      const std::size_t line = pick(literal.size() + 1);  // sometimes past the last line
      const std::size_t column = pick(14), length = pick(8);
      const auto value = static_cast<std::uint32_t>(pick(3));
      std::function<void(TCharFormat&)> change;
      switch (pick(5)) {
        case 0:
          REColorRange(doc, line, column, length, value);
          change = [value](TCharFormat& f) { f.Color = value; };
          break;
        case 1:
          REBackColorRange(doc, line, column, length, value);
          change = [value](TCharFormat& f) { f.BackColor = value; };
          break;
        case 2:
          REStyleRange(doc, line, column, length, static_cast<std::uint8_t>(1 << value));
          change = [value](TCharFormat& f) { f.Style = static_cast<std::uint8_t>(1 << value); };
          break;
        case 3:
          REAddStyleRange(doc, line, column, length, static_cast<std::uint8_t>(1 << value));
          change = [value](TCharFormat& f) { f.Style = static_cast<std::uint8_t>(f.Style | 1 << value); };
          break;
        default: {
          // A selection, which runs on over breaks into the following lines.
          doc.Select(RELineIndex(doc, line) + column, length);
          RESetSelColor(doc, value);
          std::size_t left = doc.SelLength(), l = RELineFromChar(doc, doc.SelStart());
          std::size_t c = doc.SelStart() - RELineIndex(doc, l);
          for (; left > 0; --left) {
            literal[l][c].Color = value;
            if (++c == literal[l].size()) ++l, c = 0;
          }
          continue;
        }
      }
      // A stretch stays inside its line.
      if (line < literal.size()) {
        for (std::size_t c = column; c < std::min(column + length, literal[line].size() - 1); ++c)
          change(literal[line][c]);
      }
    }
    for (std::size_t line = 0; line < literal.size(); ++line) {
      const std::vector<TFormatRun> runs = doc.LineRuns(line);
      ASSERT_FALSE(runs.empty());
      EXPECT_EQ(runs[0].Start, 0u);
      for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t end = r + 1 < runs.size() ? runs[r + 1].Start : literal[line].size();
        EXPECT_LT(runs[r].Start, end) << round << " " << line;
        if (r > 0) {
          EXPECT_NE(runs[r].Format, runs[r - 1].Format) << "neighbouring runs merge";
        }
        for (std::size_t c = runs[r].Start; c < end; ++c) {
          EXPECT_EQ(runs[r].Format, literal[line][c]) << round << " " << line << " " << c;
          EXPECT_EQ(doc.FormatAt(line, c), literal[line][c]) << round << " " << line << " " << c;
        }
      }
    }
  }
}

TEST(ktRE, DefaultFormatIsNeitherBlackNorWhite) {
  TRichDocument doc;
  doc.AppendLine("AC");
  REColorRange(doc, 0, 0, 1, 0x000000);
  REBackColorRange(doc, 0, 0, 1, 0xFFFFFF);
  EXPECT_EQ(doc.FormatAt(0, 0), (TCharFormat{0x000000u, 0xFFFFFFu, 0}));
  EXPECT_EQ(doc.FormatAt(0, 1), TCharFormat{});
  EXPECT_NE(doc.FormatAt(0, 0), doc.FormatAt(0, 1));
  EXPECT_EQ(doc.PlainText(), "AC\n");
}

TEST(ktRE, ColoursWithAHighByteGetVisibleDistinctColours) {
  EXPECT_EQ(ShownRgb(0x00FF8040), (TRgb{0x40, 0x80, 0xFF}));
  // The colours of the binding-site sets: the six fixed ones, then those with a high byte.
  const std::vector<TREColor> sets = {0xFF0000,   0x00FF00,   0x0000FF,   0xFFFF00,   0xFF00FF,  0x00FFFF,
                                      0xFFFF0000, 0xF0FF0000, 0x010EF000, 0x01FE0000, 0x10EF0000};
  std::vector<TRgb> shown;
  for (const TREColor c : sets) {
    const TRgb rgb = ShownRgb(c);
    for (const TRgb& other : shown) EXPECT_NE(rgb, other) << std::hex << c;
    if (c >> 24) {
      for (const std::uint8_t channel : {rgb.R, rgb.G, rgb.B}) {
        EXPECT_GE(channel, 0x20) << std::hex << c;
        EXPECT_LE(channel, 0xBF) << std::hex << c;
      }
    }
    EXPECT_EQ(ShownRgb(c), rgb);
    shown.push_back(rgb);
  }
}

}  // namespace

// The text is kept in blocks that grow from 4 KB: lines of every length, a line longer than any
// block among them, lines of two pieces and groups of lines taken whole (empty ones among them),
// read back whole wherever the blocks end, with a format across them.
TEST(TRichDocumentText, LinesReadBackAcrossBlocks) {
  TRichDocument doc;
  std::vector<std::string> lines;
  std::mt19937 random(11);
  for (int i = 0; i < 3000; ++i) {
    if (i % 101 == 7) {
      std::string group;
      for (int k = 0; k < 1 + i % 4; ++k) {
        lines.push_back(std::string(random() % 3 == 0 ? 0 : random() % 300, static_cast<char>('A' + k)));
        group += lines.back() + "\n";
      }
      doc.AppendLines(std::move(group));
      continue;
    }
    const std::size_t length = i == 1500 ? (std::size_t{1} << 25) : random() % 200;
    lines.push_back(std::string(length, static_cast<char>('a' + i % 26)));
    if (i % 3 == 0) {
      doc.AppendLine(std::string_view(lines.back()).substr(0, length / 2),
                     std::string_view(lines.back()).substr(length / 2));
    } else {
      doc.AppendLine(lines.back());
    }
  }
  ASSERT_EQ(doc.LineCount(), lines.size());
  std::size_t chars = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    ASSERT_EQ(doc.LineIndex(line), chars) << line;
    ASSERT_TRUE(doc.LineText(line) == lines[line]) << line;
    chars += lines[line].size() + 1;
  }
  EXPECT_EQ(doc.CharCount(), chars - 1);
  for (std::size_t line = 0; line < lines.size(); ++line) ASSERT_EQ(doc.LineFromChar(doc.LineIndex(line)), line);
  const auto longest = static_cast<std::size_t>(
      std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); }) -
      lines.begin());
  REColorRange(doc, longest - 1, 0, SIZE_MAX, 0x0000FFu);
  EXPECT_FALSE(doc.FormatAt(longest, (std::size_t{1} << 25) - 1).Color);
  EXPECT_EQ(doc.FormatAt(longest - 1, 0).Color, 0x0000FFu);
  // Lines taken whole after a coloured line are in the default format.
  REColorRange(doc, lines.size() - 1, 0, SIZE_MAX, 0x00FF00u);
  doc.AppendLines("x\n\ny\n");
  EXPECT_EQ(doc.LineText(lines.size() + 2), "y");
  EXPECT_FALSE(doc.FormatAt(lines.size(), 0).Color);
}
