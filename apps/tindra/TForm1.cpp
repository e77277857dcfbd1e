#include "TForm1.h"

#include "ktio/ktfile.h"
#include "ui_TForm1.h"

namespace tindra {

TForm1::TForm1(TUiHost* host, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      qtHost_(this, kTitle),
      host_(host != nullptr ? *host : qtHost_),
      logic_(host_, ProgramDir()) {
  ui_->setupUi(this);
  move(274, 200);
  connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  UpdateControls();
}

TForm1::~TForm1() = default;

void TForm1::UpdateControls() { ui_->Button1->setEnabled(logic_.InputChosen()); }

void TForm1::Button1Click() {
  RunGuarded(host_, [this] { logic_.Resample(ui_->Edit1->text().toStdString()); });
}

void TForm1::Button2Click() {
  RunGuarded(host_, [this] { logic_.ChooseInputFile(); });
  UpdateControls();
}

void TForm1::Button3Click() {
  RunGuarded(host_, [this] { logic_.About(); });
}

}  // namespace tindra
