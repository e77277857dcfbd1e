/*
 * Draws a matrix of pairwise distances as an SVG heatmap with names on both axes and a colour
 * scale. SingleLinkageOrder gives an order that puts close sequences side by side, and HeatmapSvg
 * takes such an order with the names and the same distances. It works out the layout and the top
 * of the scale, then has CellsPng paint the cells, pack them as a PNG and embed them in base64.
 * Cells and scale share one top value, so a colour reads the same in both.
 */
#include "MatrixHeatmap.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <numeric>

#include "MismatchEngine.h"
#include "SvgText.h"

namespace skelby {

namespace {

// Each pair is stored once, under the smaller index first, so the indices are put in that order
// before the look-up. The diagonal is not stored and is zero by definition.
float Distance(const std::vector<float>& distances, std::uint32_t i, std::uint32_t j) {
  if (i == j) return 0.0f;
  return distances[i < j ? PairIndex(i, j) : PairIndex(j, i)];
}

// A perceptually even scale from dark violet (0) to yellow (the top), readable in grey and by
// the colour-blind.
constexpr std::array<std::array<std::uint8_t, 3>, 9> kScale = {{{0x44, 0x01, 0x54},
                                                                {0x47, 0x2d, 0x7b},
                                                                {0x3b, 0x52, 0x8b},
                                                                {0x2c, 0x72, 0x8e},
                                                                {0x21, 0x91, 0x8c},
                                                                {0x28, 0xae, 0x80},
                                                                {0x5e, 0xc9, 0x62},
                                                                {0xad, 0xdc, 0x30},
                                                                {0xfd, 0xe7, 0x25}}};

// The colour of `fraction` (0 to 1) of the scale.
std::array<std::uint8_t, 3> ColourAt(double fraction) {
  const double at = std::clamp(fraction, 0.0, 1.0) * (kScale.size() - 1);
  // The lower stop ends at the last but one, so that low + 1 stays inside the table. A fraction of
  // 1 gives at = 8, low = 7 and t = 1, which is exactly the last colour; 0.3 gives at = 2.4, so
  // 0.4 of the way from stop 2 to stop 3.
  const auto low = std::min(static_cast<std::size_t>(at), kScale.size() - 2);
  const double t = at - static_cast<double>(low);
  std::array<std::uint8_t, 3> colour{};
  for (std::size_t k = 0; k < 3; ++k)
    colour[k] = static_cast<std::uint8_t>(std::lround(kScale[low][k] + t * (kScale[low + 1][k] - kScale[low][k])));
  return colour;
}

std::string HexColour(const std::array<std::uint8_t, 3>& c) {
  // Seven characters and the terminating zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c[0], c[1], c[2]);
  return text;
}

// PNG stores its numbers with the highest byte first, whatever the machine's own order: 600
// becomes 00 00 02 58.
void PutBigEndian(std::uint32_t value, std::string& out) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(const char* type, const std::string& data, std::string& png) {
  // The length counts the data alone, while the checksum also covers the four letters of the type.
  PutBigEndian(static_cast<std::uint32_t>(data.size()), png);
  const std::string typed = type + data;
  png += typed;
  PutBigEndian(static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))),
               png);
}

// An RGB image of 8 bits a channel, rows top down, as a PNG file.
std::string Png(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb) {
  std::string raw;
  raw.reserve(std::size_t{height} * (std::size_t{width} * 3 + 1));
  for (std::uint32_t y = 0; y < height; ++y) {
    // Each row starts with a byte naming its filter, hence the + 1 in the reserve: a picture 2
    // pixels wide and 2 high takes 2 * (2 * 3 + 1) = 14 bytes before packing.
    raw += '\0';  // no filter
    raw.append(reinterpret_cast<const char*>(rgb.data()) + std::size_t{y} * width * 3, std::size_t{width} * 3);
  }
  // An upper bound for the packed size; compress2 replaces it with the true one, to which the
  // buffer is then cut. Left uncut, the IDAT chunk would carry stray bytes. A failure of any kind
  // is thrown as bad_alloc.
  uLongf size = compressBound(raw.size());
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::bad_alloc();
  packed.resize(size);
  std::string header;
  PutBigEndian(width, header);
  PutBigEndian(height, header);
  // The length is given because the literal holds zero bytes, at the first of which a plain
  // conversion would stop.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk("IHDR", header, png);
  PutChunk("IDAT", packed, png);
  PutChunk("IEND", "", png);
  return png;
}

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to unsigned char keeps bytes from 0x80 up from spreading their sign over the whole
    // group.
    std::uint32_t group = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
    if (i + 1 < bytes.size()) group |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    // Missing bytes of the last group count as zero and show as padding: the single byte 0x4D
    // gives "TQ==".
    out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

// The side of the cells' picture at most, in pixels.
constexpr double kMostPixels = 4096;

// The room of a name on an axis, in ems: some 24 characters.
constexpr double kLabelEms = 15;

}  // namespace

std::vector<std::uint32_t> SingleLinkageOrder(std::uint32_t n, const std::vector<float>& distances) {
  // The single-linkage tree is the minimum spanning tree merged shortest edge first: the tree by
  // Prim's method in n^2 steps, then its edges in order of length.
  struct TEdge {
    float Length;
    std::uint32_t A, B;
  };
  std::vector<TEdge> edges;
  // For each sequence outside the tree, best holds its shortest distance to the tree and from the
  // member at that distance.
  std::vector<float> best(n, std::numeric_limits<float>::infinity());
  std::vector<std::uint32_t> from(n, 0);
  std::vector<bool> inTree(n, false);
  for (std::uint32_t added = 0, v = 0; added < n; ++added) {
    inTree[v] = true;
    if (added > 0) edges.push_back({best[v], from[v], v});
    // n means none found yet. The first candidate is taken unconditionally, and a later one only
    // if strictly closer, so ties go to the lower index. On the last round none is left and the
    // loop ends.
    std::uint32_t next = n;
    for (std::uint32_t u = 0; u < n; ++u) {
      if (inTree[u]) continue;
      const float d = Distance(distances, v, u);
      if (d < best[u]) {
        best[u] = d;
        from[u] = v;
      }
      if (next == n || best[u] < best[next]) next = u;
    }
    v = next;
  }
  // A stable sort keeps edges of equal length in the order they were found, so the same distances
  // give the same picture each time.
  std::stable_sort(edges.begin(), edges.end(), [](const TEdge& x, const TEdge& y) { return x.Length < y.Length; });
  // Each cluster as a linked list of its sequences, known by its root.
  std::vector<std::uint32_t> root(n), head(n), tail(n), next(n, n), first(n);
  std::iota(root.begin(), root.end(), 0);
  std::iota(head.begin(), head.end(), 0);
  std::iota(tail.begin(), tail.end(), 0);
  std::iota(first.begin(), first.end(), 0);
  // Looking up a root also shortens the path to it, which keeps later look-ups quick.
  auto find = [&root](std::uint32_t v) {
    while (root[v] != v) v = root[v] = root[root[v]];
    return v;
  };
  std::uint32_t top = 0;
  for (const TEdge& e : edges) {
    std::uint32_t x = find(e.A), y = find(e.B);
    // The cluster with the smaller first member goes in front and keeps its root, so sequence 0
    // always heads the result. Distances 0-1 = 0.5, 0-2 = 0.1 and 1-2 = 0.4 join 0 with 2, then
    // add 1 through 2: the order is 0, 2, 1.
    if (first[y] < first[x]) std::swap(x, y);
    // Two links join the lists whole, without walking them; neither cluster is reordered or
    // reversed.
    next[tail[x]] = head[y];
    tail[x] = tail[y];
    root[y] = x;
    top = x;
  }
  std::vector<std::uint32_t> order;
  for (std::uint32_t v = head[find(top)]; v != n; v = next[v]) order.push_back(v);
  return order;
}

namespace {

// The cells as a PNG in base64: each cell a square of pixels as large as it is drawn, up to a
// picture of kMostPixels a side (viewers smooth a picture that they enlarge).
std::string CellsPng(const std::vector<float>& distances, const std::vector<std::uint32_t>& order, double cell,
                     double topValue) {
  const auto n = static_cast<std::uint32_t>(order.size());
  // 30 sequences with cells of 24 get 24 pixels each, a side of 720. 1000 sequences with cells of
  // 12 get 4 each, a side of 4000. Beyond 4096 sequences the lower bound of one pixel holds and
  // the side grows with n.
  const auto block = static_cast<std::uint32_t>(std::clamp<double>(std::floor(kMostPixels / n), 1, cell));
  const std::uint32_t pixels = n * block;
  std::vector<std::uint8_t> rgb(std::size_t{pixels} * pixels * 3);
  for (std::uint32_t r = 0; r < n; ++r) {
    // Widened before multiplying, as the byte offset of a large picture can pass 32 bits.
    std::uint8_t* row = rgb.data() + std::size_t{r} * block * pixels * 3;
    for (std::uint32_t c = 0; c < n; ++c) {
      const auto colour = ColourAt(Distance(distances, order[r], order[c]) / topValue);
      for (std::uint32_t k = 0; k < block; ++k) std::copy(colour.begin(), colour.end(), row + (c * block + k) * 3);
    }
    // Only the top pixel row of each band is coloured cell by cell; the rest of the band is copied
    // from it.
    for (std::uint32_t k = 1; k < block; ++k) std::copy(row, row + pixels * 3, row + std::size_t{k} * pixels * 3);
  }
  return Base64(Png(pixels, pixels, rgb));
}

// The colour scale at (x, y): 0 at the bottom, the top value at the top, a tick and its value
// every `tick`.
std::string ScaleSvg(double x, double y, double width, double height, double topValue, double tick, int decimals) {
  // The gradient runs from y = 1 to y = 0, so the first stop, the colour of zero, lies at the
  // bottom.
  std::string svg = "<defs><linearGradient id=\"scale\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">";
  for (std::size_t k = 0; k < kScale.size(); ++k) {
    svg += "<stop offset=\"" + Num(static_cast<double>(k) / (kScale.size() - 1), 3) + "\" stop-color=\"" +
           HexColour(kScale[k]) + "\"/>";
  }
  svg += "</linearGradient></defs>\n";
  svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(width) + "\" height=\"" + Num(height) +
         "\" fill=\"url(#scale)\" stroke=\"black\" stroke-width=\"0.5\"/>\n";
  svg += "<g font-size=\"11\">\n";
  // Adding tick repeatedly gathers rounding error; the half tick of slack keeps the topmost mark
  // from being lost to it.
  for (double v = 0; v <= topValue + tick / 2; v += tick) {
    const double at = y + height * (1 - v / topValue);
    svg += "<line x1=\"" + Num(x + width) + "\" y1=\"" + Num(at) + "\" x2=\"" + Num(x + width + 4) + "\" y2=\"" +
           Num(at) + "\" stroke=\"black\"/>";
    svg +=
        "<text x=\"" + Num(x + width + 6) + "\" y=\"" + Num(at) + "\" dy=\"0.35em\">" + Num(v, decimals) + "</text>\n";
  }
  svg += "</g>\n";
  return svg;
}

}  // namespace

std::string HeatmapSvg(const std::vector<std::string>& names, const std::vector<float>& distances,
                       const std::vector<std::uint32_t>& order, const std::string& title) {
  const auto n = static_cast<std::uint32_t>(order.size());
  // Cells shrink as sequences are added, within limits: 30 give 24, 50 give 14, and 100 would give
  // 7 but stay at 12, so the drawing grows to 1200 instead.
  const double cell = std::clamp(std::floor(720.0 / n), 12.0, 24.0);
  const double font = cell * 0.75;
  // Each name as it shows, cut to fit the room of the labels, which is as wide as the widest.
  std::vector<TChars> whole, shown;
  double labelWidth = 0;
  for (const std::string& name : names) {
    // Both lists follow the numbering of the sequences, not the drawn order, so they are indexed
    // through order further down.
    whole.push_back(NameChars(name));
    shown.push_back(Shortened(whole.back(), kLabelEms * font, font));
    labelWidth = std::max(labelWidth, TextWidth(shown.back(), font) + 6);
  }
  const double margin = 10, titleHeight = 30;
  // The width of the labels counts in both directions, because the names above the columns are
  // turned upright.
  const double x0 = margin + labelWidth, y0 = margin + titleHeight + labelWidth;
  const double side = n * cell;
  const double barX = x0 + side + 20, barWidth = 16, barHeight = std::min(side, 400.0);
  const double width = barX + barWidth + 70, height = y0 + side + margin;

  float largest = 0;
  for (float d : distances) largest = std::max(largest, d);
  // If all distances are zero the spacing is taken for 1, so that tick and the top value stay
  // above zero and the divisions by them hold.
  const double tick = TickSpacing(largest > 0 ? largest : 1.0, 5);
  // The top is the next whole tick, and at least one: a largest distance of 0.37 with a tick of
  // 0.1 gives 0.4.
  const double topValue = std::max(1.0, std::ceil(largest / tick)) * tick;
  // Enough decimals for the size of the tick: 0.05 gives 2, and 2 gives 0. The small subtraction
  // keeps a power of ten, whose logarithm may come out a hair too high, from gaining a decimal.
  const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(tick) - 1e-9)));

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
         Num(width) + "\" height=\"" + Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
         "\" font-family=\"sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + Num(margin) + "\" y=\"" + Num(margin + 18) + "\" font-size=\"16\">" +
         XmlText(FileNameChars(title)) + "</text>\n";
  // The picture may have fewer pixels than the area it fills, so it is stretched to side in both
  // directions and should be shown with hard edges.
  svg += "<image x=\"" + Num(x0) + "\" y=\"" + Num(y0) + "\" width=\"" + Num(side) + "\" height=\"" + Num(side) +
         "\" preserveAspectRatio=\"none\" style=\"image-rendering:pixelated\" xlink:href=\"data:image/png;base64," +
         CellsPng(distances, order, cell, topValue) + "\"/>\n";
  svg += "<g font-size=\"" + Num(font) + "\">\n";
  for (std::uint32_t r = 0; r < n; ++r) {
    const std::string label = Titled(whole[order[r]], shown[order[r]]);
    // The centre of the cell serves both axes, as row r and column r are the same sequence.
    const double at = (r + 0.5) * cell;
    svg += "<text x=\"" + Num(x0 - 4) + "\" y=\"" + Num(y0 + at) + "\" dy=\"0.35em\" text-anchor=\"end\">" + label +
           "</text>\n";
    // The text is moved to its column and then turned, so it starts just above the cells and reads
    // upwards.
    svg += "<text transform=\"translate(" + Num(x0 + at) + "," + Num(y0 - 4) + ") rotate(-90)\" dy=\"0.35em\">" +
           label + "</text>\n";
  }
  svg += "</g>\n";
  svg += ScaleSvg(barX, y0, barWidth, barHeight, topValue, tick, decimals);
  svg += "</svg>\n";
  return svg;
}

}  // namespace skelby
