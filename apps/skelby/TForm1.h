#pragma once
// Skelby's window: binds the controls to the handlers of TSkelby.

#include <QWidget>
#include <memory>

#include "QtUiHost.h"
#include "Skelby.h"

namespace skelby {

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // host: where questions and messages go; the window's own dialogs when null.
  explicit TForm1(TUiHost* host = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  Ui::TForm1& Controls() { return *ui_; }
  TSkelby& Logic() { return logic_; }

 private:
  void Button2Click();
  void Button3Click();
  void Button1Click();
  void Button4Click();

  std::unique_ptr<Ui::TForm1> ui_;
  TQtUiHost qtHost_;
  TUiHost& host_;
  TSkelby logic_;
};

}  // namespace skelby
