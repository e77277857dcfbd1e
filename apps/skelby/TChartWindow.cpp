/*
 * Shows a mismatch chart in its own window and turns SVG text into pixels, for the screen and for
 * PNG files. ShowChart fills the pair list from the chart; after that the widgets hold the state,
 * and View reads it back both for drawing and for saving. A tick, a new measure or a new width
 * leads to Draw, which asks the chart for a fresh SVG and renders it.
 */
#include "TChartWindow.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSvgRenderer>
#include <cstring>

#include "QtUiHost.h"
#include "ScreenFit.h"
#include "ToolInfo.h"
#include "ui_TChartWindow.h"

namespace skelby {

namespace {
// The items of "Measure", in their order.
constexpr TPlotMeasure kMeasures[] = {TPlotMeasure::Both, TPlotMeasure::Gaps, TPlotMeasure::NoGaps};

// The picture without its <title> elements, which are never drawn, but which Qt's renderer
// draws as part of a <text> that holds one.
QByteArray WithoutTitles(const std::string& svg) {
  QByteArray drawn;
  drawn.reserve(static_cast<qsizetype>(svg.size()));
  std::size_t at = 0;
  // "a<title>b</title>c" becomes "ac". XmlText escapes "<", so a name cannot be mistaken for a
  // tag; a title left open drops the rest.
  for (std::size_t open; (open = svg.find("<title>", at)) != std::string::npos;) {
    drawn.append(svg.data() + at, static_cast<qsizetype>(open - at));
    const std::size_t close = svg.find("</title>", open);
    at = close == std::string::npos ? svg.size() : close + std::strlen("</title>");
  }
  drawn.append(svg.data() + at, static_cast<qsizetype>(svg.size() - at));
  return drawn;
}

}  // namespace

QImage DrawnSvg(const std::string& svg, int width, double pixelRatio) {
  QSvgRenderer renderer(WithoutTitles(svg));
  const QSizeF own = renderer.defaultSize();
  // For an SVG 800 wide, width 400 and ratio 2 give scale 0.5 and an image 800 pixels wide, which
  // counts as 400 once the ratio is set.
  const double scale = width > 0 ? width / own.width() : 1.0;
  const QSize size = (own * scale * pixelRatio).toSize();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it needs a background before painting.
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  image.setDevicePixelRatio(pixelRatio);
  return image;
}

std::string SvgToPng(const std::string& svg) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  DrawnSvg(svg).save(&buffer, "PNG");
  return bytes.toStdString();
}

TChartWindow::TChartWindow(QWidget* owner, std::function<void(const TPlotView&)> save)
    : QWidget(owner, Qt::Window), ui_(std::make_unique<Ui::TChartWindow>()), save_(std::move(save)) {
  ui_->setupUi(this);
  setWindowTitle(QStringLiteral("Chart - ") + QString::fromUtf8(kTitle));
  connect(ui_->PairList, &QListWidget::itemChanged, this, &TChartWindow::Draw);
  connect(ui_->MeasureBox, &QComboBox::currentIndexChanged, this, &TChartWindow::Draw);
  connect(ui_->SaveButton, &QPushButton::clicked, this, [this] { save_(View()); });
  // Return presses it when it has the focus, as in the tool's own window.
  ui_->SaveButton->setAutoDefault(true);
  // The chart takes the width it is given.
  ui_->ChartArea->viewport()->installEventFilter(this);
}

// Defined here, where Ui::TChartWindow is complete, as unique_ptr needs to delete it.
TChartWindow::~TChartWindow() = default;

void TChartWindow::ShowChart(std::shared_ptr<const TMismatchPlot> chart) {
  // The same chart shown again keeps its ticks, measure and note.
  if (chart == chart_) return;
  chart_ = std::move(chart);
  // Without the blockers, each tick set below would redraw the chart; Draw runs once at the end
  // instead.
  const QSignalBlocker quiet(ui_->PairList);
  ui_->PairList->clear();
  for (const auto& [first, second] : chart_->KeptPairs()) {
    auto* item = new QListWidgetItem(TextToQt(first) + u'/' + TextToQt(second), ui_->PairList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Row p of the list is kept pair p, and View relies on the same numbering.
  for (const std::size_t p : chart_->ChosenView().Pairs) {
    ui_->PairList->item(static_cast<int>(p))->setCheckState(Qt::Checked);
  }
  const QSignalBlocker quietToo(ui_->MeasureBox);
  ui_->MeasureBox->setCurrentIndex(0);
  ui_->SaveNote->clear();
  Draw();
}

void TChartWindow::ShowSaved(const QString& line) { ui_->SaveNote->setText(line); }

TPlotView TChartWindow::View() const {
  TPlotView view;
  for (int i = 0; i < ui_->PairList->count(); ++i) {
    if (ui_->PairList->item(i)->checkState() == Qt::Checked) view.Pairs.push_back(static_cast<std::size_t>(i));
  }
  // The items of MeasureBox have to stay in the order of kMeasures.
  view.Measure = kMeasures[ui_->MeasureBox->currentIndex()];
  return view;
}

void TChartWindow::Draw() {
  // Resizes can arrive before the first ShowChart.
  if (chart_ == nullptr) return;
  const QImage image = DrawnSvg(chart_->Svg(View()), ui_->ChartArea->viewport()->width(), devicePixelRatioF());
  ui_->ChartPicture->setPixmap(QPixmap::fromImage(image));
  ui_->ChartPicture->resize(image.deviceIndependentSize().toSize());
}

// Watches the viewport because Draw fits the picture to its width; a change of height alone needs
// no redraw. The event is passed on, so the viewport still handles it.
bool TChartWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->size().width() != resize->oldSize().width()) Draw();
  }
  return QWidget::eventFilter(watched, event);
}

void TChartWindow::showEvent(QShowEvent* event) {
  // Only the first showing adjusts the place, so a later one leaves the window where the user put
  // it.
  if (!shownBefore_) KeepOnScreen(*this);
  shownBefore_ = true;
  QWidget::showEvent(event);
}

}  // namespace skelby
