#include "TForm1.h"

#include "ui_TForm1.h"

namespace skelby {

TForm1::TForm1(TUiHost* host, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      qtHost_(this, kTitle),
      host_(host != nullptr ? *host : qtHost_),
      logic_(host_) {
  ui_->setupUi(this);
  move(409, 298);
  connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui_->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

TForm1::~TForm1() = default;

void TForm1::Button2Click() {
  RunGuarded(host_, [this] { logic_.LoadFas(); });
}

void TForm1::Button3Click() {
  RunGuarded(host_, [this] { logic_.OutputFileClick(); });
}

void TForm1::Button1Click() {
  RunGuarded(host_, [this] {
    const TSeqType type = ui_->RadioGroup1Item0->isChecked() ? TSeqType::Nucleotide : TSeqType::Protein;
    logic_.Work(ui_->Edit1->text().toStdString(), ui_->Edit2->text().toStdString(), type);
  });
}

void TForm1::Button4Click() {
  RunGuarded(host_, [this] { logic_.About(); });
}

}  // namespace skelby
