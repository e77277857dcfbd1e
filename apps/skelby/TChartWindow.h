#pragma once
// The chart of the last report "Work" wrote, in a window of its own: the pairs to show, ticked
// in a list, the measures, and "Save" as SVG or PNG. It draws the SVG that the chart writes, so
// what it shows is what is saved.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "MismatchPlot.h"

namespace skelby {

namespace Ui {
class TChartWindow;
}

// An SVG picture drawn `width` pixels wide (its own width when 0), its height in proportion, for
// a screen of that pixel ratio.
QImage DrawnSvg(const std::string& svg, int width = 0, double pixelRatio = 1);

// The bytes of a PNG file showing an SVG picture at its own size.
std::string SvgToPng(const std::string& svg);

class TChartWindow : public QWidget {
  Q_OBJECT

 public:
  // owner: the window it belongs to and rests with while that works; save: what "Save" does
  // with the view shown.
  TChartWindow(QWidget* owner, std::function<void(const TPlotView&)> save);
  ~TChartWindow() override;

  // Shows `chart` with the pairs of its choice and both measures, unless it is shown already.
  void ShowChart(std::shared_ptr<const TMismatchPlot> chart);
  // The line under "Save" that says what it wrote.
  void ShowSaved(const QString& line);
  // The pairs ticked and the measure chosen.
  TPlotView View() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Draw();

  std::unique_ptr<Ui::TChartWindow> ui_;
  std::function<void(const TPlotView&)> save_;
  std::shared_ptr<const TMismatchPlot> chart_;
  bool shownBefore_ = false;
};

}  // namespace skelby
