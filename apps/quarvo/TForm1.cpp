/*
 * Forwards each button click, and each dropped file, to the loading and writing handlers, reading
 * the options from the controls at that moment.
 */
#include "TForm1.h"

#include "ui_TForm1.h"

namespace quarvo {

TForm1::TForm1(TUiHost* host, QWidget* parent) : TToolForm(host, parent, kTitle) {
  AddNoteLine();
  move(198, 136);
  OnClick(ui_->Button2, &TForm1::Button2Click);
  OnClick(ui_->Button1, &TForm1::Button1Click);
  OnClick(ui_->Button4, &TForm1::Button4Click);
  OnClick(ui_->Button3, &TForm1::Button3Click);
  // Files dropped together load as one "LoadSeq" each, in their order.
  OpenOnDrop(&TForm1::Button2Click, {}, true);
}

TForm1::~TForm1() = default;

void TForm1::Button2Click() { logic_.LoadSeq(); }

// A checked first radio item means DNA; otherwise protein is written. Names are never quoted from
// here.
void TForm1::Button1Click() { logic_.MakeNex(!ui_->RadioGroup1Item0->isChecked(), ui_->CheckBox1->isChecked()); }

void TForm1::Button4Click() { logic_.MakeFas(ui_->CheckBox1->isChecked()); }

void TForm1::Button3Click() { logic_.About(); }

}  // namespace quarvo
