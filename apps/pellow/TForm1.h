#pragma once
// Pellow's window: binds the controls to the handlers of TPellow.

#include <QWidget>
#include <memory>

#include "Pellow.h"
#include "QtUiHost.h"

namespace pellow {

class TColourPanel;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // host: where questions and messages go; the window's own dialogs when null.
  explicit TForm1(TUiHost* host = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  const TPellow& Logic() const { return logic_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Panel1Click(TColourPanel* panel);
  void Edit1Change(const QString& text);
  void Edit2Change(const QString& text);
  void Edit5Change(const QString& text);
  void ShowDisplayed();

  std::unique_ptr<Ui::TForm1> ui_;
  // Pellow's only plain message box is the notice of "(c)", captioned "About".
  TQtUiHost qtHost_;
  TUiHost& host_;
  TPellow logic_;
};

}  // namespace pellow
