#pragma once
// Names as strict readers of PHYLIP files take them: plain words in a field of ten characters,
// all different, with the table that leads back to the names as read.

#include <cstddef>
#include <string>
#include <vector>

namespace skelby {

inline constexpr std::size_t kPhylipNameLength = 10;

// Each name as a plain word of at most `limit` characters: ASCII letters, digits and "_", each run
// of other characters between them one "_", "unnamed" for a name left empty. A name whose form an
// earlier one has gets "_2", "_3", ... (cut further so that the number fits), never a form that
// another name has as it is.
std::vector<std::string> SafeNames(const std::vector<std::string>& names, std::size_t limit);

// The table name as read, TAB, name as written: one line each, in input order.
std::string NamesMapText(const std::vector<std::string>& names, const std::vector<std::string>& safe);

}  // namespace skelby
