#pragma once
// Quarvo's window: binds the controls to the handlers of TQuarvo.

#include <QWidget>
#include <memory>

#include "QtUiHost.h"
#include "Quarvo.h"

namespace quarvo {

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
  const TQuarvo& Logic() const { return logic_; }

 private:
  void Button2Click();
  void Button1Click();
  void Button4Click();
  void Button3Click();

  std::unique_ptr<Ui::TForm1> ui_;
  TQtUiHost qtHost_;
  TUiHost& host_;
  TQuarvo logic_;
};

}  // namespace quarvo
