#include "TForm1.h"

#include <QCoreApplication>
#include <QFont>

#include "ui_TForm1.h"

namespace pellow {

namespace {
std::string ProgramDir() { return FileNameFromQt(QCoreApplication::applicationDirPath()) + "/"; }

// Image1 keeps its distance to all four sides of the window.
constexpr int kImageLeft = 214;
constexpr int kImageTop = 17;
constexpr int kImageRightGap = 9;
constexpr int kImageBottomGap = 8;
}  // namespace

TForm1::TForm1(TUiHost* host, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      qtHost_(this, QStringLiteral("About")),
      host_(host != nullptr ? *host : qtHost_),
      logic_(host_, ProgramDir()) {
  ui_->setupUi(this);
  connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui_->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(ui_->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
  for (TColourPanel* panel : {ui_->Panel1, ui_->Panel2, ui_->Panel3}) {
    connect(panel, &TColourPanel::clicked, this, [this, panel] { Panel1Click(panel); });
  }
  for (QLineEdit* edit : {ui_->Edit1, ui_->Edit3, ui_->Edit4}) {
    connect(edit, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
  }
  connect(ui_->Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
  for (QLineEdit* edit : {ui_->Edit5, ui_->Edit6}) {
    connect(edit, &QLineEdit::textChanged, this, &TForm1::Edit5Change);
  }
}

TForm1::~TForm1() = default;

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ui_->Image1->setGeometry(kImageLeft, kImageTop, width() - kImageLeft - kImageRightGap,
                           height() - kImageTop - kImageBottomGap);
}

void TForm1::ShowDisplayed() {
  if (logic_.Displayed() != nullptr) ui_->Image1->SetBitmap(*logic_.Displayed());
}

void TForm1::Button1Click() {
  RunGuarded(host_, [this] {
    if (!logic_.LoadBmp()) return;
    ShowDisplayed();
    for (QPushButton* b : {ui_->Button2, ui_->Button3, ui_->Button4}) b->setEnabled(true);
  });
}

void TForm1::Button2Click() {
  RunGuarded(host_, [this] {
    TFrameInputs in;
    in.useMajor = ui_->CheckBox1->isChecked();
    in.useMinor = ui_->CheckBox2->isChecked();
    in.frameSizeText = ui_->Edit1->text().toStdString();
    in.frameColour = ui_->Panel1->ColourValue();
    in.majorColour = ui_->Panel3->ColourValue();
    in.minorColour = ui_->Panel2->ColourValue();
    in.firstMarkText = ui_->Edit2->text().toStdString();
    in.majorEveryText = ui_->Edit3->text().toStdString();
    in.minorEveryText = ui_->Edit4->text().toStdString();
    in.majorLengthText = ui_->Edit5->text().toStdString();
    in.minorLengthText = ui_->Edit6->text().toStdString();
    host_.SetBusy(true);
    logic_.MakeFrameFromLoaded(in);
    host_.SetBusy(false);
    ShowDisplayed();
  });
}

void TForm1::Button3Click() {
  RunGuarded(host_, [this] { logic_.SaveBmp(); });
}

void TForm1::Button4Click() {
  RunGuarded(host_, [this] {
    logic_.CheckPal();
    ShowDisplayed();
  });
}

void TForm1::Button5Click() {
  RunGuarded(host_, [this] { logic_.About(); });
}

void TForm1::Panel1Click(TColourPanel* panel) {
  RunGuarded(host_, [this, panel] {
    if (const auto colour = logic_.PickColour()) panel->SetColourValue(*colour);
  });
}

void TForm1::Edit1Change(const QString& text) {
  RunGuarded(host_, [this, &text] { logic_.CheckWholeEdit(text.toStdString()); });
}

void TForm1::Edit2Change(const QString& text) {
  RunGuarded(host_, [this, &text] { logic_.CheckFirstMarkEdit(text.toStdString()); });
}

void TForm1::Edit5Change(const QString& text) {
  RunGuarded(host_, [this, &text] { logic_.CheckLengthEdit(text.toStdString(), ui_->Edit1->text().toStdString()); });
}

}  // namespace pellow
