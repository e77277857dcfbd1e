#pragma once
// Quarvo's window: binds the controls to the handlers of TQuarvo.

#include "Quarvo.h"
#include "TToolForm.h"

namespace quarvo {

namespace Ui {
class TForm1;
}

class TForm1 : public TToolForm<Ui::TForm1, TQuarvo> {
  Q_OBJECT

 public:
  // host: where questions and messages go; the window's own dialogs when null.
  explicit TForm1(TUiHost* host = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

 private:
  void Button2Click();  // "LoadSeq"
  void Button1Click();  // "Make NEX"
  void Button4Click();  // "Make FAS"
  void Button3Click();  // "(c)"
};

}  // namespace quarvo
