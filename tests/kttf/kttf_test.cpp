/*
 * Pins down how bytes become lines and how those lines are searched, cleaned, joined and saved.
 * Ttf is the reference: its rules are spelled out as literal expectations, and TTextLines is then
 * compared with it, on fixed text and on random text. TLineSplitter is held against a small model
 * of the same break rules written out in its test. Ttf carries a Count beside Lines, so several
 * tests also check that the two stay in step.
 */
#include "kttf/kttf.h"

#include <gtest/gtest.h>

#include <random>

#include "TestFiles.h"

namespace {
// Lines is assigned directly here, so UpdateCount has to follow to bring the separate Count field
// into step.
Ttf Of(AString lines) {
  Ttf t;
  t.Lines = std::move(lines);
  t.UpdateCount();
  return t;
}

// Goes through a real file and checks Count on the way, so each row of a table that uses it tests
// that as well.
AString LoadedLines(const std::string& bytes) {
  TTempDir dir;
  WriteText(dir / "f.txt", bytes);
  Ttf t;
  t.LoadFromFile(dir / "f.txt");
  EXPECT_EQ(t.Count, t.Lines.size());
  return t.Lines;
}
}  // namespace

TEST(TtfLoad, LineRules) {
  struct Row {
    std::string bytes;
    AString lines;
  };
  // A break ends a line rather than separating two: "a\n" is one line, "\n" is one empty line, and
  // text after the last break still counts. Byte 26 keeps the unfinished line before it, but gives
  // no line when nothing precedes it. The literals are split after \x1a because a following "c" or
  // "a" would be read as another hex digit.
  const Row rows[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"\n", {""}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\rb\r\n", {"ab"}},  // a CR anywhere is dropped
      {"a\nb\x1a"
       "c\nd\n",
       {"a", "b"}},  // byte 26 ends the text
      {"\x1a"
       "a\n",
       {}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"  \n", {"  "}},
  };
  for (const auto& r : rows) EXPECT_EQ(LoadedLines(r.bytes), r.lines);
}

// Text comes in pieces of any size: cut anywhere, with CRs before, inside and after the breaks,
// it gives the lines of the whole, which are split at LF with every CR dropped.
TEST(LineSplitter, PiecesCutAnywhereGiveTheLinesOfTheWhole) {
  const std::string texts[] = {"ab\r\ncd\r\n\r\nef", "a\rb\nc\r\r\nd\n\rx\n", "\r\n\r\r\nabc\rd\n",
                               "one\ntwo\r\nthree"};
  for (const std::string& text : texts) {
    // The model: the first text, for example, gives "ab", "cd", "" and "ef".
    AString whole;
    std::string current;
    for (const char c : text) {
      if (c == '\n') {
        whole.push_back(current);
        current.clear();
      } else if (c != '\r') {
        current += c;
      }
    }
    // An unfinished last line counts, while a text ending in a break adds no empty line after it.
    if (!text.empty() && text.back() != '\n') whole.push_back(current);
    // The cut runs from 0 to the full length, so the first piece may be empty or the whole text.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      // The last step is longer than the text, so it hands over all that remains in one piece.
      for (const std::size_t step : {std::size_t{1}, std::size_t{2}, text.size() + 1}) {
        AString lines;
        // The line arrives as a view, so it is copied into a string of its own before the callback
        // returns.
        auto add = [&lines](std::string_view line) { lines.emplace_back(line); };
        TLineSplitter splitter;
        splitter.Feed(std::string_view(text).substr(0, cut), add);
        for (std::size_t at = cut; at < text.size(); at += step)
          splitter.Feed(std::string_view(text).substr(at, step), add);
        // Without Finish a last line that has no break would be missing, as no LF ever completes
        // it.
        splitter.Finish(add);
        EXPECT_EQ(lines, whole) << "cut at " << cut << ", then pieces of " << step;
      }
    }
  }
}

// Loading adds to the lines already held, and a missing file changes nothing and throws nothing.
TEST(TtfLoad, AppendsAndIgnoresMissingFiles) {
  TTempDir dir;
  WriteText(dir / "f.txt", "x\ny\n");
  Ttf t = Of({"first"});
  t.LoadFromFile(dir / "f.txt");
  t.LoadFromFile(dir / "missing.txt");
  EXPECT_EQ(t.Lines, (AString{"first", "x", "y"}));
  EXPECT_EQ(t.Count, 3u);
}

TEST(TtfSave, CrLfAfterEveryLineCreateAndAppend) {
  TTempDir dir;
  const std::string f = dir / "out.txt";
  Ttf t = Of({"a", "", "b"});
  t.SaveToFile(f, true);  // append to a missing file creates it
  EXPECT_EQ(ReadText(f), "a\r\n\r\nb\r\n");
  t.SaveToFile(f, true);
  EXPECT_EQ(ReadText(f), "a\r\n\r\nb\r\na\r\n\r\nb\r\n");
  // With false the old content is replaced; with true, as above, it is kept and added to.
  t.SaveToFile(f, false);
  EXPECT_EQ(ReadText(f), "a\r\n\r\nb\r\n");
  // Unlike loading, saving to a path that cannot be opened throws.
  EXPECT_THROW(t.SaveToFile(dir / "no/such/dir.txt", false), EInOutError);
}

TEST(TtfLines, CountsAndEmptyLines) {
  Ttf t;
  // LastIndex is signed: with no lines it is -1, not a wrapped unsigned number.
  EXPECT_EQ(t.LastIndex(), -1);
  t.AddLines(2);
  EXPECT_EQ(t.Count, 2u);
  EXPECT_EQ(t.LastIndex(), 1);
  t.AddLines(0);
  EXPECT_EQ(t.Count, 2u);

  Ttf e = Of({"a", "", "b", ""});
  EXPECT_EQ(e.DeleteEmptyLines(), 2u);
  EXPECT_EQ(e.Lines, (AString{"a", "b"}));
  EXPECT_EQ(e.Count, 2u);
  // A line holding one space is not empty, so it stays.
  Ttf blanks = Of({" "});
  EXPECT_EQ(blanks.DeleteEmptyLines(), 0u);
  Ttf none;
  EXPECT_EQ(none.DeleteEmptyLines(), 0u);

  // The given characters are trimmed at both ends and a run of them inside becomes one space. A
  // line made only of them becomes empty but is not removed.
  Ttf n = Of({" a\t b ", "\t"});
  n.NormalizeLines(" \t");
  EXPECT_EQ(n.Lines, (AString{"a b", ""}));
}

TEST(TtfFindText, HitsLinesAndPositions) {
  const Ttf t = Of({">a", "AC", ">b"});
  // line goes in as the first line to search and comes out as the line of the first hit; pos
  // counts from 1.
  std::uint32_t line = 0, pos = 9;
  EXPECT_EQ(t.FindText(">", line, pos), 2u);
  EXPECT_EQ(line, 0u);
  EXPECT_EQ(pos, 1u);
  line = 1;
  EXPECT_EQ(t.FindText(">", line, pos), 1u);
  EXPECT_EQ(line, 2u);

  line = 3, pos = 7;  // beyond the last line: untouched
  EXPECT_EQ(t.FindText(">", line, pos), 0u);
  EXPECT_EQ(line, 3u);
  EXPECT_EQ(pos, 7u);
  line = 1, pos = 7;  // not found: both reset
  EXPECT_EQ(t.FindText("Z", line, pos), 0u);
  EXPECT_EQ(line, 0u);
  EXPECT_EQ(pos, 0u);
  line = 0;
  EXPECT_EQ(t.FindText("", line, pos), 0u);  // empty text is never found
  // The result counts lines, not occurrences: two ">" in one line give 1, and pos is that of the
  // first.
  const Ttf x = Of({"xx>y>"});
  line = 0;
  EXPECT_EQ(x.FindText(">", line, pos), 1u);
  EXPECT_EQ(pos, 3u);
}

TEST(TtfFindBlock, StartAndEndLines) {
  const Ttf t = Of({"[Scores]", "1", "2", "[end]", "[scores]", "x"});
  std::uint32_t s = 9, e = 9;
  t.FindBlock("[SCORES]", "[END]", 0, 100, true, false, s, e);
  EXPECT_EQ(s, 0u);  // a start line at index 0 is found
  EXPECT_EQ(e, 3u);
  t.FindBlock("[SCORES]", "[END]", 1, 100, true, false, s, e);
  EXPECT_EQ(s, 4u);
  EXPECT_EQ(e, 6u);  // no end after the start: toLine + 1 (toLine clipped to the last line)
  t.FindBlock("[SCORES]", "[END]", 0, 100, true, true, s, e);
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(e, 0u);  // case-sensitive: not there
  // With whole-line matching off, "core" is found inside "[Scores]" and "nd" inside "[end]".
  t.FindBlock("core", "nd", 0, 5, false, true, s, e);
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(e, 3u);
  t.FindBlock("[scores]", "[scores]", 1, 5, true, true, s, e);
  EXPECT_EQ(s, 4u);
  EXPECT_EQ(e, 4u);  // the start line is examined for the end text too
  // An empty start text, a first line past the end and a range that runs backwards each give 0 and
  // 0.
  t.FindBlock("", "x", 0, 5, true, true, s, e);
  EXPECT_EQ(s + e, 0u);
  t.FindBlock("x", "x", 6, 9, true, true, s, e);
  EXPECT_EQ(s + e, 0u);
  t.FindBlock("x", "x", 4, 3, true, true, s, e);
  EXPECT_EQ(s + e, 0u);
}

TEST(TTextLines, ReadsAsTtfDoesAndNormalisesEachLine) {
  // Gives four lines, "a\t b ", "", "  x  " and "y"; the z after byte 26 is lost.
  const std::string bytes = "a\t b \r\n\n  x  \ny\x1az\n";
  TTempDir dir;
  WriteText(dir / "f.txt", bytes);
  const Ttf t = Of(LoadedLines(bytes));
  for (const TTextLines& lines : {TTextLines::FromFile(dir / "f.txt"), TTextLines::FromText(bytes)}) {
    ASSERT_EQ(lines.size(), t.Count);
    for (std::uint32_t i = 0; i < t.Count; ++i) EXPECT_EQ(lines[i], t.Lines[i]) << i;
  }
  const TTextLines normal = TTextLines::FromText(bytes, " \t");
  ASSERT_EQ(normal.size(), 4u);
  EXPECT_EQ(normal[0], "a b");
  EXPECT_EQ(normal[1], "");
  EXPECT_EQ(normal[2], "x");
  EXPECT_EQ(normal[3], "y");
  EXPECT_EQ(TTextLines::FromFile(dir / "missing.txt").size(), 0u);
}

// The first hit of FindFirst and the block of FindBlock are those of Ttf on every start line
// of small random texts, whose lines are drawn from a few that hold the searched texts or not.
TEST(TTextLines, SearchesAgreeWithTtf) {
  const AString kinds = {"", "[S]", "[s]", "*", "x = 1", "x= 1", "ax = 2b", "* "};
  // The fixed seed makes each run use the same texts, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    AString lines(random() % 9);
    std::string text;
    for (auto& l : lines) {
      l = kinds[random() % kinds.size()];
      // Every line gets its break, so that trailing empty lines survive the trip through text.
      text += l + "\n";
    }
    const Ttf t = Of(lines);
    const TTextLines tl = TTextLines::FromText(text);
    // One start line past the end is included on purpose, to compare the out-of-range case too.
    for (std::uint32_t from = 0; from <= lines.size(); ++from) {
      for (const std::string key : {"x =", "*", ""}) {
        std::uint32_t line = from, pos = 0, tlLine = from, tlPos = 0;
        const bool found = t.FindText(key, line, pos) > 0;
        EXPECT_EQ(tl.FindFirst(key, tlLine, tlPos), found) << text << from << key;
        // Line and position are compared only on a hit; after a miss just the result has to agree.
        if (found) {
          EXPECT_EQ(std::make_pair(tlLine, tlPos), std::make_pair(line, pos)) << text << from << key;
        }
      }
      for (const bool whole : {true, false}) {
        for (const bool caseSensitive : {true, false}) {
          // With at most 8 lines no block can yield 9, so a 9 left in place shows up as untouched
          // output.
          std::uint32_t s = 9, e = 9, tlS = 9, tlE = 9;
          t.FindBlock("[S]", "*", from, 100, whole, caseSensitive, s, e);
          tl.FindBlock("[S]", "*", from, 100, whole, caseSensitive, tlS, tlE);
          EXPECT_EQ(std::make_pair(tlS, tlE), std::make_pair(s, e)) << text << from << whole << caseSensitive;
        }
      }
    }
  }
}

TEST(TtfJoin, AllAndRanges) {
  Ttf t = Of({"l0", "l1", "l2", "l3"});
  EXPECT_EQ(t.JoinLines(2, 2, ","), "l2");
  EXPECT_EQ(t.JoinLines(3, 2, ","), "");
  EXPECT_EQ(t.JoinLines(1, 3, ", "), "l1, l2, l3");
  // A range ending past the last index, 3 here, gives an empty text instead of being clipped.
  EXPECT_EQ(t.JoinLines(1, 4, ","), "");
  EXPECT_EQ(t.JoinLinesPlain(0, 1), "l0l1");
  t.Lines.push_back("l4");  // JoinAll re-reads the length of Lines
  // JoinAll puts the separator after the last line too, which JoinLines does not.
  EXPECT_EQ(t.JoinAll(";"), "l0;l1;l2;l3;l4;");
  EXPECT_EQ(t.Count, 5u);
}
