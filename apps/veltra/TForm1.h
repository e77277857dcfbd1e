#pragma once
// Veltra's window: binds the controls to the handlers of TVeltra and shows its view.

#include <cstddef>
#include <cstdint>

#include "TToolForm.h"
#include "Veltra.h"

class QLabel;

namespace veltra {

namespace Ui {
class TForm1;
}

class TForm1 : public TToolForm<Ui::TForm1, TVeltra> {
  Q_OBJECT

 public:
  // host: where questions and messages go; the window's own dialogs when null.
  explicit TForm1(TUiHost* host = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Button4Click();  // "SET" of the alignment
  void Button5Click();  // "SET" of the score file
  void Button6Click();  // "SET" of the binding-site file
  void Button1Click();  // "Read in Files"
  void Button7Click();  // "Save RTF"
  void Button3Click();  // "Annotate"
  void Button8Click();  // "SET" of the threshold
  void Button2Click();  // "About"
  void CheckListBox1ClickCheck();
  void ComboBox1Change();
  void RE1SelectionChange(std::size_t start, std::size_t length);
  void FillCriteriaControls();
  // The score whose item is chosen in the drop-down list; -1 when its text was typed over.
  std::int32_t ChosenScore() const;
  static void ShowPath(QLabel* label, const std::string& fileName);
};

}  // namespace veltra
