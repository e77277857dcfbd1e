#pragma once
// A strict reader of the RTF that WriteRtf produces, for checking it: it takes that form and
// nothing else, and throws std::runtime_error naming the first thing it does not take (an
// unknown control word, a colour index outside the table, a background given in some of its
// forms only, an empty format group, a group that repeats the format of the one just before it,
// text after the last \par, anything after the closing brace).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ktRE/Figure.h"

// A character's format as the reader sees it: the colours as shown, not the values behind them.
struct TShownFormat {
  std::optional<TRgb> Color;
  std::optional<TRgb> BackColor;
  std::uint8_t Style = 0;
  bool operator==(const TShownFormat&) const = default;
};

TShownFormat ShownFormat(const TCharFormat& format);

struct TRtfContent {
  std::string FontName;
  int FontHalfPoints = 0;
  // The page (landscape), in twips: its size, its margins left, right, top and bottom, and the
  // paragraphs' one tab stop.
  long long PaperWidth = 0, PaperHeight = 0, TabStop = 0;
  std::vector<long long> Margins;
  std::vector<TRgb> Colors;  // the colour table from entry 1 on
  std::vector<std::string> Lines;
  std::vector<std::vector<TShownFormat>> Formats;  // per line: one per character, then its break
  std::size_t FormatGroups = 0;
};

TRtfContent ReadRtfStrict(std::string_view rtf);

// What the document holds, in the same terms: for comparing with what was read back.
TRtfContent ShownContent(const TRichDocument& view);

// A document marked in every way the writers must carry: overlapping stretches of every kind, a
// selection across breaks, colours with a high byte and plain black and white (distinct from
// the defaults), empty lines, tabs and bytes that need escaping or the code page.
TRichDocument MarkedEveryWay();

// Two short lines, the first with a tab and marks of every kind that overlap, the second with
// the bytes that markup escapes: the document whose exact bytes the writers' tests give.
TRichDocument SmallMarked();

// The RTF of a figure, whole.
std::string WrittenRtf(const TFigure& figure);
