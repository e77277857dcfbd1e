#pragma once
// The key to the annotated view, as lines of their own that follow it in a saved document: what
// each colour, the yellow background, bold and strike-out stand for, each shown in its own mark.

#include <string>
#include <utility>
#include <vector>

#include "TFFile.h"
#include "ktRE/TRichDocument.h"

namespace veltra {

// A blank line and "Key:", then, each on a line:
// - per binding-site set, in order: its name as the site file gives it, underlined in the set's
//   colour, and ": binding sites underlined in #rrggbb" (the colour as shown);
// - "Conserved window", on the conserved windows' background, and ": " with the ticked criteria,
//   each "NAME < THRESHOLD" joined by " and " (`criteria`: name and threshold as the window shows
//   it), or ": none marked, no criterion ticked";
// - "Bold" in bold and "Struck out" struck out, each with what it says of a site's residue.
// No line holds a tab, so the view's tab stops stay where they are.
TRichDocument Legend(const TaTFSet& sets, const std::vector<std::pair<std::string, std::string>>& criteria);

}  // namespace veltra
