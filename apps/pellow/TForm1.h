#pragma once
// Pellow's window: binds the controls to the handlers of TPellow.

#include "Pellow.h"
#include "TToolForm.h"

namespace pellow {

class TColourPanel;

namespace Ui {
class TForm1;
}

class TForm1 : public TToolForm<Ui::TForm1, TPellow> {
  Q_OBJECT

 public:
  // host: where questions and messages go; the window's own dialogs when null.
  explicit TForm1(TUiHost* host = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void UpdateControls() override;

 private:
  void Button1Click();  // "Load BMP"
  void Button2Click();  // "Make Frame"
  void Button3Click();  // "Save BMP"
  void Button4Click();  // "Check Pal"
  void Button5Click();  // "(c)"
  void Panel1Click(TColourPanel* panel);
  void Edit1Change(const QString& text);
  void Edit2Change(const QString& text);
  void Edit5Change(const QString& text);
  void ShowDisplayed();
};

}  // namespace pellow
