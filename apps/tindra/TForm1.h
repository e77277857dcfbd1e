#pragma once
// Tindra's window: binds the controls to the handlers of TTindra.

#include <QWidget>
#include <memory>

#include "QtUiHost.h"
#include "Tindra.h"

namespace tindra {

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // host: where questions and messages go; the window's own dialogs when null.
  explicit TForm1(TUiHost* host = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  TTindra& Logic() { return logic_; }

 private:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void UpdateControls();

  std::unique_ptr<Ui::TForm1> ui_;
  TQtUiHost qtHost_;
  TUiHost& host_;
  TTindra logic_;
};

}  // namespace tindra
