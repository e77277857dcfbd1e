#pragma once
// A strict reader of the SVG picture that WriteSvg produces, for checking it against the RTF of
// the same view: it takes that form and nothing else (the XML declaration, the title, the white
// page, one group of rows; in it only rectangles and texts on whole rows and cells), and throws
// std::runtime_error naming the first thing it does not take: another element or attribute, an
// unescaped markup character or a byte outside printable ASCII, an unknown entity, a text over
// another, a line whose colour is not its text's, anything after </svg>.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "RtfReader.h"

// One cell of a row as the picture shows it: the character drawn there (a blank where none is)
// and its format. What a blank cannot show is left out on both sides of a comparison
// (VisibleCell): its bold and italic, and its colour unless it is underlined or struck out.
struct TSvgCell {
  char Char = ' ';
  TShownFormat Format;
  bool operator==(const TSvgCell&) const = default;
};
TSvgCell VisibleCell(TSvgCell cell);

struct TSvgContent {
  std::string Title;
  std::size_t Columns = 0;                  // the picture's width in cells
  std::vector<std::vector<TSvgCell>> Rows;  // each Columns cells, visible (VisibleCell)
};

TSvgContent ReadSvgStrict(std::string_view svg);

// The cells that the lines read back from the RTF of a view fill, with tab stops every
// `tabCells` cells and `columns` cells to a row: what the SVG of that view must show.
std::vector<std::vector<TSvgCell>> CellsOf(const TRtfContent& rtf, std::size_t tabCells, std::size_t columns);
