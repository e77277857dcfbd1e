/*
 * Passes the window's button presses to logic_ and shows the resulting chart in a second window.
 * After Button1 has run the work, logic_.Chart() decides both whether Button5 is enabled and what
 * chart_ draws.
 */
#include "TForm1.h"

#include "ktio/FileNames.h"
#include "ui_TForm1.h"

namespace skelby {

TForm1::TForm1(TUiHost* host, QWidget* parent) : TToolForm(host, parent, kTitle) {
  AddNoteLine();
  move(409, 298);
  OnClick(ui_->Button2, &TForm1::Button2Click);
  OnClick(ui_->Button3, &TForm1::Button3Click);
  OnClick(ui_->Button1, &TForm1::Button1Click);
  OnClick(ui_->Button4, &TForm1::Button4Click);
  OnClick(ui_->Button5, &TForm1::Button5Click);
  OpenOnDrop(&TForm1::Button2Click);
}

TForm1::~TForm1() = default;

void TForm1::Button2Click() { logic_.LoadFas(); }

void TForm1::Button3Click() { logic_.OutputFileClick(); }

void TForm1::Button1Click() {
  const TSeqType type = ui_->RadioGroup1Item0->isChecked() ? TSeqType::Nucleotide : TSeqType::Protein;
  TWorkExtras extras;
  extras.KeepChart = true;
  logic_.Work(TextFromQt(ui_->Edit1->text()), TextFromQt(ui_->Edit2->text()), type, extras);
  // An open chart follows the report.
  if (chart_ != nullptr && logic_.Chart() != nullptr) chart_->ShowChart(logic_.Chart());
}

void TForm1::Button4Click() { logic_.About(); }

void TForm1::Button5Click() {
  // chart_ is never reset, so later presses reuse this one window, give it the current chart and
  // bring it to the front.
  if (chart_ == nullptr) {
    chart_ = new TChartWindow(this, [this](const TPlotView& view) {
      Guarded([this, &view] { logic_.SaveChart(view, SvgToPng); });
      chart_->ShowSaved(MessageToQt(logic_.Note().Line));
    });
  }
  chart_->ShowChart(logic_.Chart());
  chart_->show();
  chart_->raise();
  chart_->activateWindow();
}

// Button5 stays disabled while there is no chart, which keeps Button5Click from handing a null one
// to ShowChart.
void TForm1::UpdateControls() { ui_->Button5->setEnabled(logic_.Chart() != nullptr); }

}  // namespace skelby
