#pragma once
// A strict reader of the HTML page that WriteHtml produces, for checking it against the RTF of
// the same view: it takes that form and nothing else, and throws std::runtime_error naming the
// first thing it does not take (another tag, a style it does not know, an unknown entity, a
// span across a line's end, text outside the <pre>).

#include <string>
#include <string_view>
#include <vector>

#include "RtfReader.h"

struct THtmlContent {
  std::string Title;
  int FontPixels = 0;
  int TabSize = 0;
  std::vector<std::string> Lines;                  // the characters taken back to code page 1252
  std::vector<std::vector<TShownFormat>> Formats;  // per line: one per character (no break)
};

THtmlContent ReadHtmlStrict(std::string_view html);
