#include "TForm1.h"

#include <QAbstractButton>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui_TForm1.h"

namespace skelby {

namespace {

// Whether the caption of a control shows whole in its designed size.
bool CaptionFits(const QWidget& control) {
  if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
    return button->fontMetrics().horizontalAdvance(button->text()) + 4 <= button->width();
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
    return group->fontMetrics().horizontalAdvance(group->title()) <= group->width();
  }
  if (qobject_cast<const QAbstractButton*>(&control) != nullptr || qobject_cast<const QLabel*>(&control) != nullptr) {
    return control.sizeHint().width() <= control.width();
  }
  return true;
}

// The designed font may be missing: stand in a font of like width where there is one, and
// shrink the font until every caption fits its control.
void FitCaptions(QWidget& form) {
  QFont font = form.font();
  font.setFamilies({"Tahoma", "Liberation Sans", "Arial", "Nimbus Sans"});
  form.setFont(font);
  const auto controls = form.findChildren<QWidget*>();
  auto allFit = [&] { return std::all_of(controls.begin(), controls.end(), [](QWidget* c) { return CaptionFits(*c); }); };
  while (!allFit() && font.pointSizeF() > 5) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    form.setFont(font);
  }
}

}  // namespace

TForm1::TForm1(TUiHost* host, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      qtHost_(this, kTitle),
      host_(host != nullptr ? *host : qtHost_),
      logic_(host_) {
  ui_->setupUi(this);
  FitCaptions(*this);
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
