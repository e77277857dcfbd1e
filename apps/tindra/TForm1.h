#pragma once
// Tindra's window: binds the controls to the handlers of TTindra.

#include "TToolForm.h"
#include "Tindra.h"

namespace tindra {

namespace Ui {
class TForm1;
}

class TForm1 : public TToolForm<Ui::TForm1, TTindra> {
  Q_OBJECT

 public:
  // host: where questions and messages go; the window's own dialogs when null.
  explicit TForm1(TUiHost* host = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

 protected:
  void UpdateControls() override;

 private:
  void Button1Click();  // "Resample"
  void Button2Click();  // "Choose Input File"
  void Button3Click();  // "About"
};

}  // namespace tindra
