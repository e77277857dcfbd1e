#include "TForm1.h"

#include "ui_TForm1.h"

namespace quarvo {

TForm1::TForm1(TUiHost* host, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      qtHost_(this, kTitle),
      host_(host != nullptr ? *host : qtHost_),
      logic_(host_) {
  ui_->setupUi(this);
  move(198, 136);
  connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui_->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
}

TForm1::~TForm1() = default;

void TForm1::Button2Click() {
  RunGuarded(host_, [this] { logic_.LoadSeq(); });
}

void TForm1::Button1Click() {
  RunGuarded(host_, [this] { logic_.MakeNex(!ui_->RadioGroup1Item0->isChecked(), ui_->CheckBox1->isChecked()); });
}

void TForm1::Button4Click() {
  RunGuarded(host_, [this] { logic_.MakeFas(ui_->CheckBox1->isChecked()); });
}

void TForm1::Button3Click() {
  RunGuarded(host_, [this] { logic_.About(); });
}

}  // namespace quarvo
