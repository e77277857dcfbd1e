#pragma once
// The mismatch matrix as an SVG heatmap: one cell per pair of sequences, the names on both axes
// (shortened to fit, each with its full name as its title), a colour scale with its values. The
// cells are one embedded picture, a square of pixels each, so that the file stays small at a
// thousand sequences and more.

#include <cstdint>
#include <string>
#include <vector>

namespace skelby {

// The sequences in the leaf order of a single-linkage clustering of `distances` (one value per
// pair, in pair order): each merge puts the cluster holding the earlier sequence first, and
// equal distances merge in pair order.
std::vector<std::uint32_t> SingleLinkageOrder(std::uint32_t n, const std::vector<float>& distances);

// The heatmap of `distances` with rows and columns in `order`, under `title`.
// `title` is UTF-8, as file names are; the names show as the windows show them.
std::string HeatmapSvg(const std::vector<std::string>& names, const std::vector<float>& distances,
                       const std::vector<std::uint32_t>& order, const std::string& title);

}  // namespace skelby
