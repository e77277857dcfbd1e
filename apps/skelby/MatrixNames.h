#pragma once
// Names as strict readers of PHYLIP files take them: plain words in a field of ten characters,
// all different, with the table that leads back to the names as read.

#include <cstddef>
#include <string>
#include <vector>

namespace skelby {

inline constexpr std::size_t kPhylipNameLength = 10;

// Each name as a plain word (letters, digits, "_" and "."; each run of other characters one "_")
// of at most `limit` characters; a name that an earlier one already took gets "_2", "_3", ...,
// cut further so that the number fits.
std::vector<std::string> SafeNames(const std::vector<std::string>& names, std::size_t limit);

// The table name as read, TAB, name as written: one line each, in input order.
std::string NamesMapText(const std::vector<std::string>& names, const std::vector<std::string>& safe);

}  // namespace skelby
