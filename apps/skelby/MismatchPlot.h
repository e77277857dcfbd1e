#pragma once
// An SVG line chart of the mismatch: one chart per window length, window start on x, the
// measure with gaps, without them or both on y, one line per pair drawn and the average in
// bold. It keeps a sample of at most kMaxPoints windows per length, and the values of at most
// kDrawnPairs pairs, so its size does not grow with the report. Drawn again for some of the pairs
// it keeps, it is the chart made for just those pairs.

#include <cstdint>
#include <string>
#include <vector>

#include "MismatchEngine.h"
#include "ktSeq/ktSeq.h"

namespace skelby {

enum class TPlotMeasure { Gaps, NoGaps, Both };

// What the chart shows, beyond the report's numbers.
struct TPlotChoice {
  std::string InputName;  // named in every chart's title; "-" is standard input
  TPlotMeasure Measure = TPlotMeasure::Gaps;
  // The pairs drawn, as "A:B,C:D": each side a shell pattern (*, ?, [...]) matched against the
  // whole name, in either order; an item without ':' stands for "A:*", a backslash makes the
  // next character plain. Empty: every pair.
  std::string Pairs;
};

// What a chart drawn again shows.
struct TPlotView {
  // Indices into the pairs kept, rising. None: no pair's line, only the range of all pairs and
  // the average.
  std::vector<std::size_t> Pairs;
  TPlotMeasure Measure = TPlotMeasure::Both;  // one the chart keeps
};

class TMismatchPlot {
 public:
  static constexpr std::uint32_t kMaxPoints = 1000;
  // Up to this many pairs drawn, each line has its own colour and legend entry; above, the
  // pairs are drawn faint with a band over the range of all pairs.
  static constexpr std::size_t kNamedPairs = 10;
  // Above this many pairs drawn only the band and the average are drawn.
  static constexpr std::size_t kDrawnPairs = 300;

  // Refuses (std::runtime_error) an item of choice.Pairs that no pair matches. The pairs kept
  // are those picked, or without a pick the first kDrawnPairs; none when more are picked.
  TMismatchPlot(const TSeqSet& set, std::uint32_t step, const TPlotChoice& choice = {});

  // Takes the next tile of the report (tiles come in report order).
  void Observe(const TWindowPlan& plan, const TScanTile& tile);
  // The chart of the choice it was made with.
  std::string Svg() const;
  // The chart that a choice of just the view's pairs and measure would give; with no pair, the
  // range of all pairs and the average.
  std::string Svg(const TPlotView& view) const;

  std::size_t ChartCount() const { return charts_.size(); }  // one per window length
  // The pairs kept, by their two names, in pair order.
  const std::vector<std::pair<std::string, std::string>>& KeptPairs() const { return names_; }
  // The view that gives the chart of the choice, when it picked no more pairs than are kept.
  TPlotView ChosenView() const { return {shown_.Pairs, measure_}; }

 private:
  // One measure of one chart.
  struct TSeries {
    std::vector<std::vector<float>> Pairs;  // per drawn pair, its value at each sample
    std::vector<float> Low, High, Average;  // over all pairs at each sample
  };
  struct TChart {
    std::uint32_t WindowLength = 0;
    std::uint32_t Every = 1;            // sampled windows: every Every-th and the last
    std::vector<std::uint64_t> Starts;  // first position of each sampled window
    std::vector<TSeries> Series;        // one per measure drawn, in the order of measures_
  };
  // What a chart shows, resolved.
  struct TShown {
    std::vector<std::size_t> Pairs;   // whose lines are drawn: indices into kept_
    std::uint64_t Count = 0;          // the pairs picked, drawn or too many to draw
    std::vector<std::size_t> Series;  // indices into measures_ and each chart's Series
    // Lines of their own, without the band; with no line at all the band stands for every pair.
    bool Named() const { return !Pairs.empty() && Count <= kNamedPairs; }
  };
  // Where a chart's values are drawn.
  struct TFrame {
    double X0, Span, Top;
    double X(std::uint64_t start) const;
    double Y(double value) const;
  };
  std::string SvgOf(const TShown& shown) const;
  void DrawChart(const TChart& chart, double top, const TShown& shown, std::string& svg) const;
  void DrawAxes(const TChart& chart, const TFrame& frame, const TShown& shown, std::string& svg) const;
  void DrawSeries(const TChart& chart, const TFrame& frame, const TShown& shown, std::string& svg) const;
  void DrawLegend(const TFrame& frame, const TShown& shown, std::string& svg) const;

  std::uint32_t step_;
  std::string inputName_;
  TPlotMeasure measure_;
  std::vector<TPlotMeasure> measures_;  // Gaps, NoGaps or both in that order
  std::uint64_t pairCount_;
  std::vector<std::uint64_t> kept_;                         // the pairs whose values are kept, rising
  std::vector<std::pair<std::string, std::string>> names_;  // of each kept pair
  TShown shown_;                                            // what the choice shows
  bool averages_;
  std::vector<TChart> charts_;
  std::size_t tileSamples_ = 0;  // index of the first sample of the current run of windows
};

}  // namespace skelby
