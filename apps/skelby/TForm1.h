#pragma once
// Skelby's window: binds the controls to the handlers of TSkelby.

#include "Skelby.h"
#include "TChartWindow.h"
#include "TToolForm.h"

namespace skelby {

namespace Ui {
class TForm1;
}

class TForm1 : public TToolForm<Ui::TForm1, TSkelby> {
  Q_OBJECT

 public:
  // host: where questions and messages go; the window's own dialogs when null.
  explicit TForm1(TUiHost* host = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

 private:
  void Button2Click();  // "Load FAS"
  void Button3Click();  // "Output File"
  void Button1Click();  // "Work"
  void Button4Click();  // "(c)"
  void Button5Click();  // "Chart"
  void UpdateControls() override;

  TChartWindow* chart_ = nullptr;  // made at the first "Chart"
};

}  // namespace skelby
