#pragma once
// An SVG line chart of the with-gaps measure: one chart per window length, window start on
// x, the measure on y, one line per pair and the average in bold. It keeps a sample of at
// most kMaxPoints windows per length, so its size does not grow with the report.

#include <cstdint>
#include <string>
#include <vector>

#include "MismatchEngine.h"
#include "ktSeq/ktSeq.h"

namespace skelby {

class TMismatchPlot {
 public:
  static constexpr std::uint32_t kMaxPoints = 1000;
  // Up to this many pairs each line has its own colour and legend entry; above, the pairs are
  // drawn faint with a band over their range.
  static constexpr std::size_t kNamedPairs = 10;
  // Above this many pairs only the band and the average are drawn.
  static constexpr std::size_t kDrawnPairs = 300;

  TMismatchPlot(const TSeqSet& set, std::uint32_t step);

  // Takes the next tile of the report (tiles come in report order).
  void Observe(const TWindowPlan& plan, const TScanTile& tile);
  std::string Svg() const;

 private:
  struct TChart {
    std::uint32_t WindowLength = 0;
    std::uint32_t Every = 1;                // sampled windows: every Every-th and the last
    std::vector<std::uint64_t> Starts;      // first position of each sampled window
    std::vector<std::vector<float>> Pairs;  // per drawn pair, its value at each sample
    std::vector<float> Low, High, Average;  // over all pairs at each sample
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
  void DrawLegend(const TChart& chart, const TFrame& frame, std::string& svg) const;
  bool Named() const { return pairCount_ <= kNamedPairs; }

  std::uint32_t step_;
  std::uint64_t pairCount_;
  std::vector<std::string> labels_;  // only while the pairs are named
  bool averages_;
  std::vector<TChart> charts_;
  std::size_t tileSamples_ = 0;  // index of the first sample of the current run of windows
};

}  // namespace skelby
