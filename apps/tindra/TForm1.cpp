/*
 * Passes button presses and the typed length on to logic_, and keeps Button1 disabled until an
 * input file has been chosen.
 */
#include "TForm1.h"

#include "ui_TForm1.h"

namespace tindra {

TForm1::TForm1(TUiHost* host, QWidget* parent) : TToolForm(host, parent, kTitle) {
  AddNoteLine();
  move(274, 200);
  OnClick(ui_->Button1, &TForm1::Button1Click);
  OnClick(ui_->Button2, &TForm1::Button2Click);
  OnClick(ui_->Button3, &TForm1::Button3Click);
  OpenOnDrop(&TForm1::Button2Click);
  // No file is chosen yet, so this call starts Button1 off disabled.
  UpdateControls();
}

TForm1::~TForm1() = default;

void TForm1::UpdateControls() { ui_->Button1->setEnabled(logic_.InputChosen()); }

void TForm1::Button1Click() { logic_.Resample(TextFromQt(ui_->Edit1->text())); }

void TForm1::Button2Click() { logic_.ChooseInputFile(); }

void TForm1::Button3Click() { logic_.About(); }

}  // namespace tindra
