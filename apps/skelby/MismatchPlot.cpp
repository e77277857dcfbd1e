/*
 * Samples the report's tiles as they are computed and draws the samples as SVG text. The
 * constructor first turns the pair choice into the rising pair numbers of kept_, with names_ and
 * every series' Pairs running parallel to it, and a default shown_. Observe must then get the
 * tiles in report order: the first tile of a block opens a chart, later ones extend its samples.
 * Svg settles what to show and SvgOf stacks the charts, each drawn as axes, series and legend.
 * Drawing only reads the samples, so one plot can be drawn again for different views.
 */
#include "MismatchPlot.h"

#include <fnmatch.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "SvgText.h"
#include "ktui/WorkNote.h"

namespace skelby {

namespace {

constexpr double kWidth = 960;
constexpr double kChartHeight = 380;
constexpr double kLeft = 80, kRight = 250, kTop = 50, kBottom = 60;  // margins of the plot area
// The plot area is 630 by 270 units; the legend starts at x = 730 and leaves 192 units for its
// text.
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kPlotHeight = kChartHeight - kTop - kBottom;
constexpr double kLegendX = kLeft + kPlotWidth + 20;
constexpr double kLegendSize = 12;
constexpr double kLegendTextWidth = kWidth - (kLegendX + 30) - 8;  // to the canvas's edge, less a margin
constexpr double kTitleSize = 16;
constexpr double kTitleEm = kTitleSize * 1.17;  // bold faces run about a sixth wider
constexpr double kTitleWidth = kWidth - kLeft - 8;
constexpr const char* kBandColours[] = {"#9ecae1", "#fdae6b"};  // by measure drawn
constexpr const char* kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                    "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
// DrawSeries and DrawLegend index kColours by a pair's place among those drawn, without wrapping
// round, so there must be a colour for every named pair.
static_assert(std::size(kColours) >= TMismatchPlot::kNamedPairs);

// The parts of a text cut at every `at` that no backslash makes plain, at most `most` parts;
// the backslashes stay, for fnmatch.
std::vector<std::string> SplitPlain(std::string_view text, char at, std::size_t most) {
  // Starting with one part makes an empty text give one empty part, which PairPatterns then drops.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      // The backslash and its next character are taken together, so an escaped separator is not
      // seen as one: "A\:B:C" cut at ':' gives "A\:B" and "C". A backslash at the very end is kept
      // as an ordinary character.
      parts.back() += text.substr(i++, 2);
    } else if (text[i] == at && parts.size() < most) {
      // Once there are `most` parts, further separators are plain text: "A:B:C" in two parts gives
      // "A" and "B:C".
      parts.emplace_back();
    } else {
      parts.back() += text[i];
    }
  }
  return parts;
}

// Item is the text as given, for the error message; First and Second are the fnmatch patterns of
// its two sides.
struct TPairPattern {
  std::string Item, First, Second;
};

// The items of a --plot-pairs text; empty ones (",," or a comma at the end) are left out.
std::vector<TPairPattern> PairPatterns(std::string_view text) {
  std::vector<TPairPattern> patterns;
  for (std::string& item : SplitPlain(text, ',', std::string::npos)) {
    if (item.empty()) continue;
    std::vector<std::string> sides = SplitPlain(item, ':', 2);
    // Only a missing ':' stands for any partner. In "A:" the second side is there but empty, and
    // matches nothing but an empty name.
    if (sides.size() == 1) sides.emplace_back("*");
    patterns.push_back({std::move(item), std::move(sides[0]), std::move(sides[1])});
  }
  return patterns;
}

// Takes a single measure, as measures_ holds them; Both would come out as "S-Gaps". The names are
// those of the report's columns.
const char* MeasureName(TPlotMeasure m) { return m == TPlotMeasure::Gaps ? "S+Gaps" : "S-Gaps"; }

// The dashes of the second measure's lines, when both are drawn.
std::string LineDash(std::size_t measure) { return measure == 1 ? " stroke-dasharray=\"6 3\"" : ""; }

}  // namespace

// The average is left out for two sequences, as in the report: with one pair it would only repeat
// that pair's line.
TMismatchPlot::TMismatchPlot(const TSeqSet& set, std::uint32_t step, const TPlotChoice& choice)
    : step_(step),
      inputName_(choice.InputName == "-" ? "standard input" : choice.InputName),
      measure_(choice.Measure),
      pairCount_(PairCount(set.Count)),
      averages_(set.Count >= 3) {
  // Gaps goes first when both are chosen. Everything else refers to a measure by its index here,
  // so with NoGaps alone that measure has index 0.
  if (choice.Measure != TPlotMeasure::NoGaps) measures_.push_back(TPlotMeasure::Gaps);
  if (choice.Measure != TPlotMeasure::Gaps) measures_.push_back(TPlotMeasure::NoGaps);
  for (std::size_t m = 0; m < measures_.size(); ++m) shown_.Series.push_back(m);
  const std::vector<TPairPattern> patterns = PairPatterns(choice.Pairs);
  if (patterns.empty()) {
    // All pairs are chosen; the first are kept all the same, so that a view can show them.
    shown_.Count = pairCount_;
    // With 25 sequences all 300 pairs are kept and drawn; with 26 there are 325, so the first 300
    // are kept but the default chart draws no pair lines.
    for (std::uint64_t p = 0; p < std::min<std::uint64_t>(pairCount_, kDrawnPairs); ++p) kept_.push_back(p);
  } else {
    // Which sequences each side of each item matches, so that the pairs need no matching.
    std::vector<std::vector<std::array<bool, 2>>> matches(patterns.size(), std::vector<std::array<bool, 2>>(set.Count));
    for (std::size_t k = 0; k < patterns.size(); ++k) {
      for (std::uint32_t i = 0; i < set.Count; ++i) {
        const std::string name(set.Seqs[i].Name);
        matches[k][i] = {::fnmatch(patterns[k].First.c_str(), name.c_str(), 0) == 0,
                         ::fnmatch(patterns[k].Second.c_str(), name.c_str(), 0) == 0};
      }
    }
    std::vector<bool> matched(patterns.size());
    TPair pair;
    // The number p and the pair advance together. Going through them in order leaves kept_ rising,
    // which the binary searches in Observe rely on.
    for (std::uint64_t p = 0; p < pairCount_; ++p, NextPair(pair)) {
      bool picked = false;
      // The loop goes on after a hit so that every item matching this pair is marked; a pair
      // picked by several items still counts once.
      for (std::size_t k = 0; k < patterns.size(); ++k) {
        const auto& a = matches[k][pair.First];
        const auto& b = matches[k][pair.Second];
        if ((a[0] && b[1]) || (a[1] && b[0])) matched[k] = picked = true;
      }
      // Counting goes on past the limit, while kept_ stops growing at kDrawnPairs.
      if (picked && ++shown_.Count <= kDrawnPairs) kept_.push_back(p);
    }
    // Part of a too large pick would look like the whole of it, so nothing is kept and only the
    // band and the average remain.
    if (shown_.Count > kDrawnPairs) kept_.clear();
    for (std::size_t k = 0; k < patterns.size(); ++k) {
      if (!matched[k]) throw std::runtime_error("--plot-pairs: no pair of sequences matches " + patterns[k].Item);
    }
  }
  if (shown_.Count <= kDrawnPairs) {
    // These are indices into kept_, not pair numbers.
    for (std::size_t i = 0; i < kept_.size(); ++i) shown_.Pairs.push_back(i);
  }
  for (const std::uint64_t p : kept_) {
    const TPair pair = PairAt(p);
    names_.emplace_back(set.Seqs[pair.First].Name, set.Seqs[pair.Second].Name);
  }
}

void TMismatchPlot::Observe(const TWindowPlan& plan, const TScanTile& tile) {
  if (tile.FirstWindow == 0 && tile.FirstPair == 0) {
    TChart& chart = charts_.emplace_back();
    chart.WindowLength = plan.Length;
    // Rounded up: 2500 windows give (2500 + 999) / 1000 = 3, so every third window is sampled.
    chart.Every = std::max<std::uint32_t>(1, (plan.Count + kMaxPoints - 1) / kMaxPoints);
    chart.Series.resize(measures_.size());
    // Room for every kept pair, shown by default or not, since a later view may ask for it.
    for (TSeries& series : chart.Series) series.Pairs.resize(kept_.size());
  }
  TChart& chart = charts_.back();
  // The tile's rows that are sampled.
  std::vector<std::uint32_t> rows;
  for (std::uint32_t r = 0; r < tile.Windows; ++r) {
    const std::uint32_t window = tile.FirstWindow + r;
    // The last window is sampled even off the grid, so that the lines reach the end of the
    // alignment.
    if (window % chart.Every == 0 || window + 1 == plan.Count) rows.push_back(r);
  }
  if (tile.FirstPair == 0) {
    // Where one window's pairs are spread over several tiles, only the first adds samples. The
    // others find them again through tileSamples_, so it must stay unchanged until the next run of
    // windows.
    tileSamples_ = chart.Starts.size();
    for (const std::uint32_t r : rows) chart.Starts.push_back(plan.Start(tile.FirstWindow + r) + 1);
    for (TSeries& series : chart.Series) {
      // Low starts at 1 and High at 0, the opposite ends of the scale, so the first pair's value
      // sets both. Samples of earlier tiles keep their values.
      series.Low.resize(chart.Starts.size(), 1);
      series.High.resize(chart.Starts.size(), 0);
    }
  }
  // The kept pairs among the tile's.
  const auto first = std::lower_bound(kept_.begin(), kept_.end(), tile.FirstPair);
  // Half open: a kept pair at the border of two tiles belongs to just one of them.
  const auto last = std::lower_bound(first, kept_.end(), tile.FirstPair + tile.Pairs);
  for (std::size_t m = 0; m < measures_.size(); ++m) {
    TSeries& series = chart.Series[m];
    const bool gaps = measures_[m] == TPlotMeasure::Gaps;
    // Pair by pair, as the values lie.
    const float* values = tile.Values.data() + (gaps ? 0 : tile.Half());
    float* low = series.Low.data() + tileSamples_;
    float* high = series.High.data() + tileSamples_;
    // All pairs of the tile count here, not only the kept ones, since the band stands for the
    // whole set.
    for (std::uint64_t p = 0; p < tile.Pairs; ++p) {
      const float* pair = values + p * tile.Stride;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        low[i] = std::min(low[i], pair[rows[i]]);
        high[i] = std::max(high[i], pair[rows[i]]);
      }
    }
    for (auto d = first; d != last; ++d) {
      const float* pair = values + (*d - tile.FirstPair) * tile.Stride;
      std::vector<float>& kept = series.Pairs[static_cast<std::size_t>(d - kept_.begin())];
      // A pair lies in one tile per run of windows, so appending keeps its values in step with
      // chart.Starts.
      for (const std::uint32_t r : rows) kept.push_back(pair[r]);
    }
    // The averages are added up while the tile's rows are formatted, so Observe has to come after
    // WriteRows, as BuildMismatchReport calls it.
    if (tile.HasAverages()) {
      for (const std::uint32_t r : rows) series.Average.push_back(gaps ? tile.AvgWithGaps[r] : tile.AvgWithoutGaps[r]);
    }
  }
}

double TMismatchPlot::TFrame::X(std::uint64_t start) const {
  // With X0 = 1 and Span = 1000, start 501 lies halfway: 80 + 0.5 * 630 = 395.
  return kLeft + (static_cast<double>(start) - X0) / Span * kPlotWidth;
}

// SVG's y grows downwards, so the value is turned over: 1 lies at Top + 50 and 0 at Top + 320.
double TMismatchPlot::TFrame::Y(double value) const { return Top + kTop + (1 - value) * kPlotHeight; }

void TMismatchPlot::DrawChart(const TChart& chart, double top, const TShown& shown, std::string& svg) const {
  // Needs at least one sample, as front() and back() of an empty vector are undefined.
  const double x0 = static_cast<double>(chart.Starts.front());
  // A single sample would make the span 0 and X divide by it, hence at least 1.
  const TFrame frame{x0, std::max(1.0, static_cast<double>(chart.Starts.back()) - x0), top};
  const std::string what = ": window length " + std::to_string(chart.WindowLength) + ", step " + std::to_string(step_);
  const TChars whole = FileNameChars(inputName_);
  // Only the file name gives way to a lack of room; the window length and step are measured first
  // and stay whole.
  const TChars name = Shortened(whole, kTitleWidth - TextWidth(FileNameChars(what), kTitleEm), kTitleEm, true);
  svg += "<g>\n<text x=\"" + Num(kLeft) + "\" y=\"" + Num(top + 30) + "\" font-size=\"" + Num(kTitleSize, 0) +
         "\" font-weight=\"bold\">" + Titled(whole, name) + what + "</text>\n";
  DrawAxes(chart, frame, shown, svg);
  DrawSeries(chart, frame, shown, svg);
  DrawLegend(frame, shown, svg);
  svg += "</g>\n";
}

// The grid, the ticks and the titles of the axes.
void TMismatchPlot::DrawAxes(const TChart& chart, const TFrame& frame, const TShown& shown, std::string& svg) const {
  for (int i = 0; i <= 5; ++i) {
    const double v = i / 5.0;
    svg += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(frame.Y(v)) + "\" x2=\"" + Num(kLeft + kPlotWidth) +
           "\" y2=\"" + Num(frame.Y(v)) + "\" stroke=\"#e0e0e0\"/>\n";
    svg += "<text x=\"" + Num(kLeft - 8) + "\" y=\"" + Num(frame.Y(v) + 4) +
           "\" text-anchor=\"end\" font-size=\"12\">" + Num(v) + "</text>\n";
  }
  const double x1 = static_cast<double>(chart.Starts.back());
  const double tick = TickSpacing(frame.Span, 8);
  // Starts at the first multiple of the spacing not below X0: from 1 with a spacing of 100, at
  // 100. The half position of slack keeps a last tick that rounding has pushed just past the end.
  for (double t = std::ceil(frame.X0 / tick) * tick; t <= x1 + 0.5; t += tick) {
    const double x = frame.X(static_cast<std::uint64_t>(t));
    svg += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(frame.Y(0)) + "\" x2=\"" + Num(x) + "\" y2=\"" +
           Num(frame.Y(0) + 5) + "\" stroke=\"black\"/>\n";
    svg += "<text x=\"" + Num(x) + "\" y=\"" + Num(frame.Y(0) + 20) + "\" text-anchor=\"middle\" font-size=\"12\">" +
           std::to_string(static_cast<std::uint64_t>(t)) + "</text>\n";
  }
  svg += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(frame.Y(1)) + "\" width=\"" + Num(kPlotWidth) + "\" height=\"" +
         Num(kPlotHeight) + "\" fill=\"none\" stroke=\"black\"/>\n";
  svg += "<text x=\"" + Num(kLeft + kPlotWidth / 2) + "\" y=\"" + Num(frame.Y(0) + 45) +
         "\" text-anchor=\"middle\" font-size=\"13\">Window start</text>\n";
  // The title is turned about its own anchor point, so it stays centred beside the axis.
  const double midY = frame.Y(0.5);
  const std::string measure = shown.Series.size() == 2                           ? "Mismatch, S+Gaps and S-Gaps"
                              : measures_[shown.Series[0]] == TPlotMeasure::Gaps ? "Mismatch with gaps (S+Gaps)"
                                                                                 : "Mismatch without gaps (S-Gaps)";
  svg += "<text x=\"" + Num(kLeft - 50) + "\" y=\"" + Num(midY) + "\" transform=\"rotate(-90 " + Num(kLeft - 50) + " " +
         Num(midY) + ")\" text-anchor=\"middle\" font-size=\"13\">" + measure + "</text>\n";
}

// Per measure the band of all pairs' range, the pairs drawn, the average on top.
void TMismatchPlot::DrawSeries(const TChart& chart, const TFrame& frame, const TShown& shown, std::string& svg) const {
  // One sample gives a short level stroke, so that it shows.
  auto points = [&](const std::vector<float>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
      text += Num(frame.X(chart.Starts[i])) + "," + Num(frame.Y(values[i])) + " ";
    // A polyline of one point would draw nothing, so a second follows 6 units to the right.
    if (values.size() == 1) text += Num(frame.X(chart.Starts[0]) + 6) + "," + Num(frame.Y(values[0]));
    return text;
  };
  // The more pairs, the fainter each, so that together they stay a light shade.
  const std::string faint = "stroke=\"#555555\" stroke-opacity=\"" +
                            Num(std::clamp(10.0 / static_cast<double>(shown.Count), 0.05, 0.3), 2) +
                            "\" stroke-width=\"0.8\"";
  for (std::size_t m = 0; m < shown.Series.size(); ++m) {
    const TSeries& series = chart.Series[shown.Series[m]];
    const TPlotMeasure measure = measures_[shown.Series[m]];
    const std::string dash = LineDash(m);
    if (!shown.Named()) {
      std::string band;
      // The outline runs along the lows from left to right and back along the highs, so the
      // polygon closes without crossing itself.
      for (std::size_t i = 0; i < series.Low.size(); ++i)
        band += Num(frame.X(chart.Starts[i])) + "," + Num(frame.Y(series.Low[i])) + " ";
      for (std::size_t i = series.High.size(); i-- > 0;)
        band += Num(frame.X(chart.Starts[i])) + "," + Num(frame.Y(series.High[i])) + " ";
      svg +=
          "<polygon points=\"" + band + "\" fill=\"" + kBandColours[m] + "\" fill-opacity=\"0.5\" stroke=\"none\"/>\n";
    }
    for (std::size_t i = 0; i < shown.Pairs.size(); ++i) {
      // The place i picks the colour, as in the legend, while p finds the values. A pair thus has
      // one colour in both measures, told apart by the dashes.
      const std::size_t p = shown.Pairs[i];
      const std::string style =
          shown.Named() ? std::string("stroke=\"") + kColours[i] + "\" stroke-width=\"1.5\"" : faint;
      std::string title;
      if (shown.Named()) {
        title = "<title>" + XmlText(NameChars(names_[p].first) + U'/' + NameChars(names_[p].second)) + " " +
                MeasureName(measure) + "</title>";
      }
      svg += "<polyline fill=\"none\" " + style + dash + " points=\"" + points(series.Pairs[p]) + "\">" + title +
             "</polyline>\n";
    }
  }
  if (!averages_) return;
  // A loop of its own after all bands and pairs, because SVG paints later elements over earlier
  // ones.
  for (std::size_t m = 0; m < shown.Series.size(); ++m) {
    svg += "<polyline fill=\"none\" stroke=\"black\" stroke-width=\"2.5\"" + LineDash(m) + " points=\"" +
           points(chart.Series[shown.Series[m]].Average) + "\"><title>Average " +
           MeasureName(measures_[shown.Series[m]]) + "</title></polyline>\n";
  }
}

void TMismatchPlot::DrawLegend(const TFrame& frame, const TShown& shown, std::string& svg) const {
  struct TEntry {
    std::string style;  // of the swatch
    std::string text;   // XML
  };
  std::vector<TEntry> entries;
  const bool both = shown.Series.size() == 2;
  if (shown.Named()) {
    const TChars slash = U"/";
    for (std::size_t i = 0; i < shown.Pairs.size(); ++i) {
      const std::size_t p = shown.Pairs[i];
      // Both names stay readable: the one that needs more than half the room gives way first.
      const TChars a = NameChars(names_[p].first);
      const TChars b = NameChars(names_[p].second);
      const double room = kLegendTextWidth - TextWidth(slash, kLegendSize);
      const double half = room / 2;
      const double wa = TextWidth(a, kLegendSize);
      const double wb = TextWidth(b, kLegendSize);
      // A name may use what the other leaves of the room. With 180 units and widths 60 and 150,
      // the limits are 90 and 120: the first stays whole and the second is cut to 120. When both
      // exceed half, each gets 90.
      const double limitA = wb <= half ? room - wb : half;
      const double limitB = wa <= half ? room - wa : half;
      entries.push_back(
          {std::string("stroke=\"") + kColours[i] + "\" stroke-width=\"1.5\"",
           Titled(a + slash + b, Shortened(a, limitA, kLegendSize) + slash + Shortened(b, limitB, kLegendSize))});
    }
  } else {
    for (std::size_t m = 0; m < shown.Series.size(); ++m) {
      // Colour goes by the place among the measures shown, as in DrawSeries, so that swatch and
      // band agree.
      entries.push_back({std::string("stroke=\"") + kBandColours[m] + "\" stroke-width=\"8\"",
                         "range of the " + Counted(pairCount_, "pair") +
                             (both ? std::string(", ") + MeasureName(measures_[shown.Series[m]]) : std::string())});
    }
    if (!shown.Pairs.empty()) {
      // The swatch has a fixed opacity, since the lines' own can fall to 0.05, too faint for a
      // single stroke.
      entries.push_back({"stroke=\"#555555\" stroke-opacity=\"0.4\" stroke-width=\"1\"",
                         shown.Count == pairCount_ ? std::string("each pair")
                                                   : "each of the " + std::to_string(shown.Count) + " pairs picked"});
    }
  }
  if (averages_) entries.push_back({"stroke=\"black\" stroke-width=\"2.5\"", "Average"});
  if (both) {
    for (std::size_t m = 0; m < shown.Series.size(); ++m) {
      const TPlotMeasure measure = measures_[shown.Series[m]];
      entries.push_back(
          {"stroke=\"#555555\" stroke-width=\"1.5\"" + LineDash(m),
           std::string(MeasureName(measure)) + (measure == TPlotMeasure::Gaps ? " (with gaps)" : " (without gaps)")});
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // At most 13 entries occur: ten pairs, the average and two measures. The last then lies 250
    // units below the plot's top, within its 270.
    const double y = frame.Y(1) + 10 + 20 * static_cast<double>(i);
    svg += "<line x1=\"" + Num(kLegendX) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(kLegendX + 24) + "\" y2=\"" + Num(y) +
           "\" " + entries[i].style + "/>\n";
    svg += "<text x=\"" + Num(kLegendX + 30) + "\" y=\"" + Num(y + 4) + "\" font-size=\"" + Num(kLegendSize, 0) +
           "\">" + entries[i].text + "</text>\n";
  }
}

std::string TMismatchPlot::Svg() const { return SvgOf(shown_); }

std::string TMismatchPlot::Svg(const TPlotView& view) const {
  TShown shown;
  // The indices are used unchecked, so each must be below KeptPairs().size().
  shown.Pairs = view.Pairs;
  // The count decides between named and faint lines, and its equality with pairCount_ makes the
  // legend say "each pair".
  shown.Count = view.Pairs.empty() ? pairCount_ : view.Pairs.size();
  for (std::size_t m = 0; m < measures_.size(); ++m) {
    // The view's measure must be one kept here: with no series left, DrawAxes would read the first
    // of none.
    if (view.Measure == TPlotMeasure::Both || view.Measure == measures_[m]) shown.Series.push_back(m);
  }
  return SvgOf(shown);
}

std::string TMismatchPlot::SvgOf(const TShown& shown) const {
  // Each chart takes a strip of 380 units, the second starting at 380; before any tile is observed
  // the height is 0.
  const double height = kChartHeight * static_cast<double>(charts_.size());
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(height) +
         "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) + "\" font-family=\"sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (std::size_t c = 0; c < charts_.size(); ++c)
    DrawChart(charts_[c], kChartHeight * static_cast<double>(c), shown, svg);
  svg += "</svg>\n";
  return svg;
}

}  // namespace skelby
