// The RTF writer: read back with the strict reader, exact bytes of a small document, coalescing.
#include "ktRE/RtfWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "RtfReader.h"
#include "ktRE/ktRE.h"

namespace {

// Writes the document as RTF and compares what the strict reader gets back with ShownContent, the
// document's own lines and formats, so a character lost or a format shifted on either side shows
// up. The font size is in half-points: 22 is 11 points.
void ExpectReadBackSame(const TRichDocument& doc) {
  const TRtfContent read = ReadRtfStrict(WrittenRtf(doc));
  const TRtfContent held = ShownContent(doc);
  EXPECT_EQ(read.FontName, "Courier New");
  EXPECT_EQ(read.FontHalfPoints, 22);
  EXPECT_EQ(read.Lines, held.Lines);
  EXPECT_EQ(read.Formats, held.Formats);
}

TEST(RtfWriter, SmallDocumentExactly) {
  TRichDocument doc;
  doc.AppendLine("seq1 ACGT");
  doc.AppendLine("a\t{b}\\c\xE9");
  // Columns count from 0, so column 5 is the A of ACGT. Underline and colour cover "AC", bold is
  // added to A alone and keeps its underline, and the background covers "CGT". The formats
  // therefore change at A, C and G, which gives three groups: A, C and GT.
  REStyleRange(doc, 0, 5, 2, kREUnderline);
  REColorRange(doc, 0, 5, 2, 0xFF0000);
  REAddStyleRange(doc, 0, 5, 1, kREBold);
  REBackColorRange(doc, 0, 6, 3, 0x00FFFF);
  // Colours hold red in the low byte: 0xFF0000 comes out as blue 255, and 0x00FFFF as red and
  // green 255. The colour table opens with an empty entry, so these two are numbers 1 and 2. The
  // tab follows one character, so its stop is two characters along: 264.04 twips, rounded up to
  // 265.
  EXPECT_EQ(WrittenRtf(doc),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n"
            "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}\n"
            "\\paperw15840\\paperh12240\\margl720\\margr720\\margt720\\margb720\\landscape\n"
            "\\pard\\plain\\tx265\\f0\\fs22\n"
            "seq1 {\\cf1\\b\\ul A}{\\cf1\\chshdng0\\chcbpat2\\cb2\\highlight2\\ul C}"
            "{\\chshdng0\\chcbpat2\\cb2\\highlight2 GT}\\par\n"
            "a\\tab \\{b\\}\\\\c\\'e9\\par\n"
            "}");
  ExpectReadBackSame(doc);
}

// Courier New advances 1229/2048 of its 11 points: 132.02 twips a character. The tab stop lies
// one character past the longest text before a tab; the page is landscape letter at the least,
// as wide as the longest line (tabs run to their stop) with half-inch margins, and 22 inches at
// the most.
TEST(RtfWriter, ThePageTakesTheWidestLineAndTheTabStopLiesPastTheLongestName) {
  struct TCase {
    std::vector<std::string> lines;
    long long tabStop, paperWidth;
  };
  // Fractions of a twip round up. "human> " has 7 characters, so its stop is 8 × 132.02 = 1056.2,
  // hence 1057. In the fourth case the longer name sets the stop at 14 characters for both lines,
  // so the second line is the widest: 14 + 160 and one more make 175 characters, 23104 twips, plus
  // 1440 for the margins.
  const TCase cases[] = {
      {{}, 133, 15840},  // no tab anywhere: a stop every character
      {{"human> \tACGT", "rat> \tAC"}, 1057, 15840},
      {{"s> \t" + std::string(200, 'A')}, 529, 28505},  // 4 + 200 characters: 204 and one more
      {{"a-long-name> \t" + std::string(150, 'A'), "s> \t" + std::string(160, 'C')}, 1849, 24544},
      {{"s> \t" + std::string(1000, 'A')}, 529, 31680},  // wider than any page: 22 inches
  };
  for (const auto& c : cases) {
    TRichDocument doc;
    for (const auto& l : c.lines) doc.AppendLine(l);
    const TRtfContent read = ReadRtfStrict(WrittenRtf(doc));
    EXPECT_EQ(read.TabStop, c.tabStop) << c.lines.size();
    EXPECT_EQ(read.PaperWidth, c.paperWidth) << c.lines.size();
    EXPECT_EQ(read.PaperHeight, 12240);
    EXPECT_EQ(read.Margins, (std::vector<long long>{720, 720, 720, 720}));
  }
}

TEST(RtfWriter, HandMadeDocumentsReadBackTheSame) {
  TRichDocument empty;
  ExpectReadBackSame(empty);
  EXPECT_TRUE(ReadRtfStrict(WrittenRtf(empty)).Lines.empty());

  ExpectReadBackSame(MarkedEveryWay());
}

TEST(RtfWriter, EqualFormatsShareOneGroup) {
  TRichDocument doc;
  doc.AppendLine(std::string(1000, 'G'));
  doc.AppendLine(std::string(1000, 'T'));
  // Marking one character at a time, and below two at a time, must leave one run per line; the
  // reader then counts two groups in all.
  for (std::size_t c = 0; c < 1000; ++c) REAddStyleRange(doc, 0, c, 1, kREBold);
  for (std::size_t c = 0; c < 1000; c += 2) REColorRange(doc, 1, c, 2, 0xFF);
  const std::string rtf = WrittenRtf(doc);
  EXPECT_EQ(ReadRtfStrict(rtf).FormatGroups, 2u);
  EXPECT_NE(rtf.find("{\\b " + std::string(1000, 'G') + "}\\par"), std::string::npos);
}

TEST(RtfWriter, LargeDocumentGoesOutInBoundedPieces) {
  TRichDocument doc;
  for (int i = 0; i < 200; ++i) doc.AppendLine(std::string(10000, 'A'));
  // The marked stretch moves 40 columns per line and ends at column 7990 at the latest, inside the
  // 10000 characters.
  for (std::size_t line = 0; line < 200; ++line) REBackColorRange(doc, line, line * 40, 30, 0x00FFFF);
  std::size_t pieces = 0, largest = 0;
  std::string whole;
  WriteRtf(doc, [&](std::string_view piece) {
    ++pieces;
    largest = std::max(largest, piece.size());
    whole += piece;
  });
  EXPECT_GT(whole.size(), 2000000u);
  EXPECT_GT(pieces, 20u);
  EXPECT_LT(largest, 128u * 1024);
  EXPECT_EQ(ReadRtfStrict(whole).Lines.size(), 200u);
}

TEST(RtfReader, RefusesWhatTheWriterNeverWrites) {
  const std::string head =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\n"
      "{\\colortbl;\\red0\\green0\\blue255;}\n"
      "\\paperw15840\\paperh12240\\margl720\\margr720\\margt720\\margb720\\landscape\n"
      "\\pard\\plain\\tx265\\f0\\fs22\n";
  // Each body follows the same valid head, whose colour table has only entry 1.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a background in one form only", "{\\cb1 A}\\par\n}"},
      {"a colour outside the table", "{\\cf2 A}\\par\n}"},
      {"an empty group", "{\\b }\\par\n}"},
      {"a group repeating the one before", "{\\b A}{\\b C}\\par\n}"},
      {"an unknown control word", "A\\fs20 C\\par\n}"},
      {"text after the last line", "A\\par\nC}"},
      {"an unescaped tab", "A\tC\\par\n}"},
      {"no closing brace", "A\\par\n"},
  };
  // The accepted body shows that the head is not what the cases below are refused for. Its two
  // bold groups may be alike because plain text stands between them.
  EXPECT_NO_THROW(ReadRtfStrict(head + "{\\b A}C{\\b G}\\par\n}"));
  for (const auto& [name, body] : cases) EXPECT_THROW(ReadRtfStrict(head + body), std::runtime_error) << name;
}

}  // namespace
