// The HTML writer: exact bytes of a small page, and every character read back with the format
// that the RTF of the same document gives it.
#include "ktRE/HtmlWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "Collected.h"
#include "HtmlReader.h"
#include "RtfReader.h"
#include "ktRE/ktRE.h"

namespace {

std::string Html(const TRichDocument& doc) {
  return Collected([&](const TChunkSink& sink) { WriteHtml(doc, "A <title>", sink); });
}

// The HTML and the RTF of the document read back: the same lines, and every character in the
// same colours and styles (the breaks, which show nowhere in a page, left out).
void ExpectHtmlAsRtf(const TRichDocument& doc) {
  const THtmlContent html = ReadHtmlStrict(Html(doc));
  const TRtfContent rtf = ReadRtfStrict(WrittenRtf(doc));
  EXPECT_EQ(html.TabSize, static_cast<int>(TabStopCells(doc)));
  EXPECT_EQ(html.FontPixels, kREFontPixels);
  ASSERT_EQ(html.Lines, rtf.Lines);
  for (std::size_t line = 0; line < rtf.Lines.size(); ++line) {
    const std::vector<TShownFormat> characters(rtf.Formats[line].begin(), rtf.Formats[line].end() - 1);
    EXPECT_EQ(html.Formats[line], characters) << line;
  }
}

TEST(HtmlWriter, SmallPageExactly) {
  const TRichDocument doc = SmallMarked();
  EXPECT_EQ(Html(doc),
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>A &lt;title&gt;</title>\n</head>\n"
            "<body>\n<pre style=\"font-family:'Courier New',monospace;font-size:15px;tab-size:4;-moz-tab-size:4;\">\n"
            "s&gt; \t<span style=\"color:#0000ff;font-weight:bold;font-style:italic;"
            "text-decoration:underline line-through;\">A</span>"
            "<span style=\"color:#0000ff;background-color:#ffff00;text-decoration:underline line-through;\">C</span>"
            "<span style=\"background-color:#ffff00;\">GT</span>\n"
            "&lt;&amp;&gt;&quot;&#8364;&#9217;\n"
            "</pre>\n</body>\n</html>\n");
  ExpectHtmlAsRtf(doc);
}

TEST(HtmlWriter, EveryCharacterAsTheRtfShowsIt) {
  ExpectHtmlAsRtf(TRichDocument());
  ExpectHtmlAsRtf(MarkedEveryWay());
}

TEST(HtmlReader, RefusesWhatTheWriterNeverWrites) {
  TRichDocument doc;
  doc.AppendLine("s> \tAC");
  REColorRange(doc, 0, 4, 1, 0xFF);
  const std::string page = Html(doc);
  EXPECT_NO_THROW(ReadHtmlStrict(page));
  const auto with = [&page](const std::string& from, const std::string& to) {
    std::string changed = page;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  for (const std::string& wrong :
       {with("color:#ff0000;", "color:red;"), with("</span>", ""), with(">A</span>", "><b>A</b></span>"),
        with("s&gt;", "s>"), with("</html>\n", "</html>\nmore")}) {
    EXPECT_THROW(ReadHtmlStrict(wrong), std::runtime_error) << wrong;
  }
}

}  // namespace
