/*
 * Connects the window's controls to logic_, which holds the images and parameters. A button
 * handler passes on what the controls hold, lets logic_ do the work and, where the displayed image
 * may have changed, hands it to Image1 again through ShowDisplayed. Edits are checked at each
 * change of their text, but their values are gathered only when a frame is made.
 */
#include "TForm1.h"

#include "ui_TForm1.h"

namespace pellow {

namespace {
// Image1 keeps its distance to all four sides of the window.
constexpr int kImageLeft = 214;
constexpr int kImageTop = 17;
constexpr int kImageRightGap = 9;
constexpr int kImageBottomGap = 8;
}  // namespace

// Pellow's only plain message box is the notice of "(c)", captioned "About".
TForm1::TForm1(TUiHost* host, QWidget* parent) : TToolForm(host, parent, QStringLiteral("About")) {
  // Under the image, which makes room for it; the controls keep the whole height.
  AddNoteLine(kImageLeft, TNoteLine::TRoom::Beside);
  OnClick(ui_->Button1, &TForm1::Button1Click);
  OnClick(ui_->Button2, &TForm1::Button2Click);
  OnClick(ui_->Button3, &TForm1::Button3Click);
  OnClick(ui_->Button4, &TForm1::Button4Click);
  OnClick(ui_->Button5, &TForm1::Button5Click);
  // The three panels share one handler, so each connection carries its own panel to receive the
  // chosen colour.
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
  OpenOnDrop(&TForm1::Button1Click);
}

TForm1::~TForm1() = default;

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // With no note line, a window of 800 x 600 gives an image of 577 x 575; the height of a note
  // line comes off the bottom.
  ui_->Image1->setGeometry(kImageLeft, kImageTop, width() - kImageLeft - kImageRightGap,
                           height() - kImageTop - kImageBottomGap - NoteLineHeight());
}

// Framing, saving and the palette view need a loaded image.
void TForm1::UpdateControls() {
  for (QPushButton* b : {ui_->Button2, ui_->Button3, ui_->Button4}) b->setEnabled(logic_.Loaded() != nullptr);
}

void TForm1::ShowDisplayed() {
  if (logic_.Displayed() != nullptr) ui_->Image1->SetBitmap(*logic_.Displayed());
}

void TForm1::Button1Click() {
  // False means the file dialog was dismissed, so the picture stays. An image that is not 8-bit is
  // reported but still shown.
  if (logic_.LoadBmp()) ShowDisplayed();
}

void TForm1::Button2Click() {
  TFrameInputs in;
  in.useMajor = ui_->CheckBox1->isChecked();
  in.useMinor = ui_->CheckBox2->isChecked();
  in.frameSizeText = TextFromQt(ui_->Edit1->text());
  in.frameColour = ui_->Panel1->ColourValue();
  // The panels are not numbered like the edits: Panel3 is the major colour and Panel2 the minor,
  // while Edit3 and Edit4 are major and minor.
  in.majorColour = ui_->Panel3->ColourValue();
  in.minorColour = ui_->Panel2->ColourValue();
  in.firstMarkText = TextFromQt(ui_->Edit2->text());
  in.majorEveryText = TextFromQt(ui_->Edit3->text());
  in.minorEveryText = TextFromQt(ui_->Edit4->text());
  in.majorLengthText = TextFromQt(ui_->Edit5->text());
  in.minorLengthText = TextFromQt(ui_->Edit6->text());
  // The result is not needed here: after an unreadable text the frame is still made, with that
  // parameter and the later ones as they were before.
  logic_.MakeFrameFromLoaded(in);
  ShowDisplayed();
}

void TForm1::Button3Click() { logic_.SaveBmp(); }

void TForm1::Button4Click() {
  // The palette view replaces the displayed image, so Button3 then saves the view; the loaded
  // image stays and can be framed again.
  logic_.CheckPal();
  ShowDisplayed();
}

void TForm1::Button5Click() { logic_.About(); }

void TForm1::Panel1Click(TColourPanel* panel) {
  Guarded([this, panel] {
    // The dialog starts at the colour last chosen for any panel, not at this panel's own;
    // dismissing it leaves the panel unchanged.
    if (const auto colour = logic_.PickColour()) panel->SetColourValue(*colour);
  });
}

void TForm1::Edit1Change(const QString& text) {
  Guarded([this, &text] { logic_.CheckWholeEdit(TextFromQt(text)); });
}

void TForm1::Edit2Change(const QString& text) {
  Guarded([this, &text] { logic_.CheckFirstMarkEdit(TextFromQt(text)); });
}

void TForm1::Edit5Change(const QString& text) {
  // The length is compared with the frame size as Edit1 shows it now, not with the one used for
  // the last frame.
  Guarded([this, &text] { logic_.CheckLengthEdit(TextFromQt(text), TextFromQt(ui_->Edit1->text())); });
}

}  // namespace pellow
