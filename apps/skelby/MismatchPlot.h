#pragma once
// An SVG line chart of the mismatch: one chart per window length, window start on x, the
// measure with gaps, without them or both on y, one line per pair drawn and the average in
// bold. It keeps a sample of at most kMaxPoints windows per length, so its size does not grow
// with the report.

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

class TMismatchPlot {
 public:
  static constexpr std::uint32_t kMaxPoints = 1000;
  // Up to this many pairs drawn, each line has its own colour and legend entry; above, the
  // pairs are drawn faint with a band over the range of all pairs.
  static constexpr std::size_t kNamedPairs = 10;
  // Above this many pairs drawn only the band and the average are drawn.
  static constexpr std::size_t kDrawnPairs = 300;

  // Refuses (std::runtime_error) an item of choice.Pairs that no pair matches.
  TMismatchPlot(const TSeqSet& set, std::uint32_t step, const TPlotChoice& choice = {});

  // Takes the next tile of the report (tiles come in report order).
  void Observe(const TWindowPlan& plan, const TScanTile& tile);
  std::string Svg() const;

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
  // Where a chart's values are drawn.
  struct TFrame {
    double X0, Span, Top;
    double X(std::uint64_t start) const;
    double Y(double value) const;
  };
  void DrawChart(const TChart& chart, double top, std::string& svg) const;
  void DrawAxes(const TChart& chart, const TFrame& frame, std::string& svg) const;
  void DrawSeries(const TChart& chart, const TFrame& frame, std::string& svg) const;
  void DrawLegend(const TFrame& frame, std::string& svg) const;
  bool Named() const { return drawnCount_ <= kNamedPairs; }

  std::uint32_t step_;
  std::string inputName_;
  std::vector<TPlotMeasure> measures_;  // Gaps, NoGaps or both in that order
  std::uint64_t pairCount_;
  std::uint64_t drawnCount_;          // pairs picked, or all
  std::vector<std::uint64_t> drawn_;  // the pairs whose lines are drawn, rising
  // Per drawn pair while they are named: the two names.
  std::vector<std::pair<std::string, std::string>> names_;
  bool averages_;
  std::vector<TChart> charts_;
  std::size_t tileSamples_ = 0;  // index of the first sample of the current run of windows
};

}  // namespace skelby
