#include "MismatchPlot.h"

#include <algorithm>
#include <cmath>

#include "SvgText.h"

namespace skelby {

namespace {

constexpr double kWidth = 960;
constexpr double kChartHeight = 380;
constexpr double kLeft = 80, kRight = 250, kTop = 50, kBottom = 60;  // margins of the plot area
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kPlotHeight = kChartHeight - kTop - kBottom;
constexpr const char* kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                    "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
static_assert(std::size(kColours) >= TMismatchPlot::kNamedPairs);

}  // namespace

TMismatchPlot::TMismatchPlot(const TSeqSet& set, std::uint32_t step)
    : step_(step), pairCount_(PairCount(set.Count)), averages_(set.Count >= 3) {
  if (!Named()) return;
  TPair pair;
  for (std::uint64_t p = 0; p < pairCount_; ++p, NextPair(pair))
    labels_.push_back(std::string(set.Seqs[pair.First].Name) + "/" + std::string(set.Seqs[pair.Second].Name));
}

void TMismatchPlot::Observe(const TWindowPlan& plan, const TScanTile& tile) {
  if (tile.FirstWindow == 0 && tile.FirstPair == 0) {
    TChart& chart = charts_.emplace_back();
    chart.WindowLength = plan.Length;
    chart.Every = std::max<std::uint32_t>(1, (plan.Count + kMaxPoints - 1) / kMaxPoints);
    chart.Pairs.resize(pairCount_ <= kDrawnPairs ? pairCount_ : 0);
  }
  TChart& chart = charts_.back();
  if (tile.FirstPair == 0) tileSamples_ = chart.Starts.size();
  std::size_t sample = tileSamples_;
  for (std::uint32_t r = 0; r < tile.Windows; ++r) {
    const std::uint32_t window = tile.FirstWindow + r;
    if (window % chart.Every != 0 && window + 1 != plan.Count) continue;
    if (tile.FirstPair == 0) {
      chart.Starts.push_back(plan.Start(window) + 1);
      chart.Low.push_back(1);
      chart.High.push_back(0);
    }
    for (std::uint64_t p = 0; p < tile.Pairs; ++p) {
      const float v = tile.WithGapsAt(p, r);
      chart.Low[sample] = std::min(chart.Low[sample], v);
      chart.High[sample] = std::max(chart.High[sample], v);
      if (tile.FirstPair + p < chart.Pairs.size()) chart.Pairs[tile.FirstPair + p].push_back(v);
    }
    if (tile.HasAverages()) chart.Average.push_back(tile.AvgWithGaps[r]);
    ++sample;
  }
}

double TMismatchPlot::TFrame::X(std::uint64_t start) const {
  return kLeft + (static_cast<double>(start) - X0) / Span * kPlotWidth;
}

double TMismatchPlot::TFrame::Y(double value) const { return Top + kTop + (1 - value) * kPlotHeight; }

void TMismatchPlot::DrawChart(const TChart& chart, double top, std::string& svg) const {
  const double x0 = static_cast<double>(chart.Starts.front());
  const TFrame frame{x0, std::max(1.0, static_cast<double>(chart.Starts.back()) - x0), top};
  svg += "<g>\n<text x=\"" + Num(kLeft) + "\" y=\"" + Num(top + 30) + "\" font-size=\"16\" font-weight=\"bold\">" +
         "Window length " + std::to_string(chart.WindowLength) + ", step " + std::to_string(step_) + "</text>\n";
  DrawAxes(chart, frame, svg);
  DrawSeries(chart, frame, svg);
  DrawLegend(chart, frame, svg);
  svg += "</g>\n";
}

// The grid, the ticks and the titles of the axes.
void TMismatchPlot::DrawAxes(const TChart& chart, const TFrame& frame, std::string& svg) const {
  for (int i = 0; i <= 5; ++i) {
    const double v = i / 5.0;
    svg += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(frame.Y(v)) + "\" x2=\"" + Num(kLeft + kPlotWidth) +
           "\" y2=\"" + Num(frame.Y(v)) + "\" stroke=\"#e0e0e0\"/>\n";
    svg += "<text x=\"" + Num(kLeft - 8) + "\" y=\"" + Num(frame.Y(v) + 4) +
           "\" text-anchor=\"end\" font-size=\"12\">" + Num(v) + "</text>\n";
  }
  const double x1 = static_cast<double>(chart.Starts.back());
  const double tick = TickSpacing(frame.Span, 8);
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
  const double midY = frame.Y(0.5);
  svg += "<text x=\"" + Num(kLeft - 50) + "\" y=\"" + Num(midY) + "\" transform=\"rotate(-90 " + Num(kLeft - 50) + " " +
         Num(midY) + ")\" text-anchor=\"middle\" font-size=\"13\">Mismatch with gaps (S+Gaps)</text>\n";
}

// The band of the pairs' range, the pairs, the average on top.
void TMismatchPlot::DrawSeries(const TChart& chart, const TFrame& frame, std::string& svg) const {
  // One sample gives a short level stroke, so that it shows.
  auto points = [&](const std::vector<float>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
      text += Num(frame.X(chart.Starts[i])) + "," + Num(frame.Y(values[i])) + " ";
    if (values.size() == 1) text += Num(frame.X(chart.Starts[0]) + 6) + "," + Num(frame.Y(values[0]));
    return text;
  };
  if (!Named()) {
    std::string band;
    for (std::size_t i = 0; i < chart.Low.size(); ++i)
      band += Num(frame.X(chart.Starts[i])) + "," + Num(frame.Y(chart.Low[i])) + " ";
    for (std::size_t i = chart.High.size(); i-- > 0;)
      band += Num(frame.X(chart.Starts[i])) + "," + Num(frame.Y(chart.High[i])) + " ";
    svg += "<polygon points=\"" + band + "\" fill=\"#9ecae1\" fill-opacity=\"0.5\" stroke=\"none\"/>\n";
  }
  // The more pairs, the fainter each, so that together they stay a light shade.
  const std::string faint = "stroke=\"#555555\" stroke-opacity=\"" +
                            Num(std::clamp(10.0 / static_cast<double>(pairCount_), 0.05, 0.3), 2) +
                            "\" stroke-width=\"0.8\"";
  for (std::size_t p = 0; p < chart.Pairs.size(); ++p) {
    const std::string style = Named() ? std::string("stroke=\"") + kColours[p] + "\" stroke-width=\"1.5\"" : faint;
    svg += "<polyline fill=\"none\" " + style + " points=\"" + points(chart.Pairs[p]) + "\"/>\n";
  }
  if (averages_) {
    svg += "<polyline fill=\"none\" stroke=\"black\" stroke-width=\"2.5\" points=\"" + points(chart.Average) + "\"/>\n";
  }
}

void TMismatchPlot::DrawLegend(const TChart& chart, const TFrame& frame, std::string& svg) const {
  std::vector<std::pair<std::string, std::string>> entries;  // swatch style, text
  if (Named()) {
    for (std::size_t p = 0; p < labels_.size(); ++p) {
      entries.emplace_back(std::string("stroke=\"") + kColours[p] + "\" stroke-width=\"1.5\"", XmlText(labels_[p]));
    }
  } else {
    entries.emplace_back("stroke=\"#9ecae1\" stroke-width=\"8\"",
                         "range of the " + std::to_string(pairCount_) + " pairs");
    if (!chart.Pairs.empty())
      entries.emplace_back("stroke=\"#555555\" stroke-opacity=\"0.4\" stroke-width=\"1\"", "each pair");
  }
  if (averages_) entries.emplace_back("stroke=\"black\" stroke-width=\"2.5\"", "Average");
  const double legendX = kLeft + kPlotWidth + 20;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double y = frame.Y(1) + 10 + 20 * static_cast<double>(i);
    svg += "<line x1=\"" + Num(legendX) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(legendX + 24) + "\" y2=\"" + Num(y) +
           "\" " + entries[i].first + "/>\n";
    svg += "<text x=\"" + Num(legendX + 30) + "\" y=\"" + Num(y + 4) + "\" font-size=\"12\">" + entries[i].second +
           "</text>\n";
  }
}

std::string TMismatchPlot::Svg() const {
  const double height = kChartHeight * static_cast<double>(charts_.size());
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(height) +
         "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) + "\" font-family=\"sans-serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (std::size_t c = 0; c < charts_.size(); ++c) DrawChart(charts_[c], kChartHeight * static_cast<double>(c), svg);
  svg += "</svg>\n";
  return svg;
}

}  // namespace skelby
