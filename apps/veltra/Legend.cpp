/*
 * Builds the key as a document of its own, line by line: the text goes in first, then the caption
 * at its start is formatted in place. Set names and criteria come from the caller.
 */
#include "Legend.h"

#include "Annotate.h"
#include "ktRE/ktRE.h"

namespace veltra {

namespace {

// Appends `caption` + `rest` as a line, and gives the caption its mark.
template <typename F>
void AppendMarked(TRichDocument& doc, std::string_view caption, const std::string& rest, F&& mark) {
  doc.AppendLine(std::string(caption) + rest);
  // The mark needs the line to exist already; it gets the last line's index and covers only the
  // caption, not `rest`.
  mark(doc.LineCount() - 1, caption.size());
}

}  // namespace

TRichDocument Legend(const TaTFSet& sets, const std::vector<std::pair<std::string, std::string>>& criteria) {
  TRichDocument key;
  key.AppendLine("");
  key.AppendLine("Key:");
  for (const TTFSet& set : sets) {
    AppendMarked(key, set.Name, ": binding sites underlined in " + HexRgb(ShownRgb(set.Color)),
                 [&](std::size_t line, std::size_t length) {
                   REStyleRange(key, line, 0, length, kREUnderline);
                   REColorRange(key, line, 0, length, set.Color);
                 });
  }
  std::string windows;
  // An empty `windows` means first criterion: ("A", "0.5") and ("B", "2") give ": A < 0.5 and B <
  // 2".
  for (const auto& [name, threshold] : criteria)
    windows += (windows.empty() ? ": " : " and ") + name + " < " + threshold;
  if (windows.empty()) windows = ": none marked, no criterion ticked";
  AppendMarked(key, "Conserved window", windows, [&](std::size_t line, std::size_t length) {
    // Uses the constant from Annotate.h, so a changed background shows here too.
    REBackColorRange(key, line, 0, length, kConservedBackColor);
  });
  AppendMarked(key, "Bold", ": the residue matches its site",
               [&](std::size_t line, std::size_t length) { REStyleRange(key, line, 0, length, kREBold); });
  AppendMarked(key, "Struck out", ": the residue differs from its site",
               [&](std::size_t line, std::size_t length) { REStyleRange(key, line, 0, length, kREStrikeOut); });
  return key;
}

}  // namespace veltra
