/*
 * Turns clicks, ticks, edits and selections into calls on logic_ and writes its answers back into
 * the controls. RE1 draws the document that logic_.View() returns, so the handlers that rewrite it
 * call DocumentChanged afterwards. A successful read-in fills the criteria list and the score
 * drop-down, then turns to TabSheet2, where ticks and scores are passed on as they change. Status
 * texts may come from another thread and are posted to the label.
 */
#include "TForm1.h"

#include <QSignalBlocker>
#include <filesystem>

#include "ui_TForm1.h"

namespace veltra {

namespace {
// The view fills the window below the tabs, down to the status line.
constexpr int kViewTop = 121;
constexpr int kStatusHeight = 16;
}  // namespace

TForm1::TForm1(TUiHost* host, QWidget* parent) : TToolForm(host, parent, kTitle) {
  ui_->RE1->SetDocument(&logic_.View());
  // The drop-down list's edit is what a screen reader reaches: it carries the list's name.
  ui_->ComboBox1->lineEdit()->setAccessibleName(ui_->ComboBox1->accessibleName());
  OnClick(ui_->Button4, &TForm1::Button4Click);
  OnClick(ui_->Button5, &TForm1::Button5Click);
  OnClick(ui_->Button6, &TForm1::Button6Click);
  OnClick(ui_->Button7, &TForm1::Button7Click);
  OnClick(ui_->Button8, &TForm1::Button8Click);
  OnClick(ui_->Button2, &TForm1::Button2Click);
  // Reading in and annotating rewrite the view, which is drawn anew whatever they reported.
  connect(ui_->Button1, &QAbstractButton::clicked, this, &TForm1::Button1Click);
  connect(ui_->Button3, &QAbstractButton::clicked, this, &TForm1::Button3Click);
  connect(ui_->CheckListBox1, &QListWidget::itemChanged, this, &TForm1::CheckListBox1ClickCheck);
  connect(ui_->ComboBox1, &QComboBox::currentIndexChanged, this, &TForm1::ComboBox1Change);
  connect(ui_->ComboBox1, &QComboBox::editTextChanged, this, &TForm1::ComboBox1Change);
  connect(ui_->RE1, &TREView::SelectionChanged, this, &TForm1::RE1SelectionChange);
  // Annotating reports from the thread it runs on; the line is set on the window's.
  logic_.SetOnStatusChange([this] {
    // The text is copied here, on the reporting thread, and travels with the call, so the window's
    // thread does not read Status() while it may be changing. With Label7 as context, Qt queues
    // the call when the threads differ and drops it if the label is gone.
    QMetaObject::invokeMethod(ui_->Label7,
                              [label = ui_->Label7, text = TextToQt(logic_.Status())] { label->setText(text); });
  });
  // A file dropped on a row of the "Files" tab is that row's file.
  OpenOnDrop(&TForm1::Button4Click, {ui_->Button4, ui_->Label1, ui_->Label4});
  OpenOnDrop(&TForm1::Button5Click, {ui_->Button5, ui_->Label2, ui_->Label5});
  OpenOnDrop(&TForm1::Button6Click, {ui_->Button6, ui_->Label3, ui_->Label6});
}

// Defined here because the header only forward-declares Ui::TForm1, and destroying one needs the
// complete type.
TForm1::~TForm1() = default;

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ui_->PageControl1->resize(width(), ui_->PageControl1->height());
  // In a window 600 high the view gets 600 - 121 - 16 = 463 pixels and ends at 584, where the
  // status strip begins.
  ui_->RE1->setGeometry(0, kViewTop, width(), height() - kViewTop - kStatusHeight);
  ui_->Label7->setGeometry(4, height() - kStatusHeight + 2, width() - 8, ui_->Label7->height());
  ui_->Button2->move(width() - ui_->Button2->width() - 1, ui_->Button2->y());
}

void TForm1::ShowPath(QLabel* label, const std::string& fileName) {
  // With no file chosen the label keeps its text. A relative name is resolved against the current
  // directory.
  if (!fileName.empty()) label->setText(FileNameToQt(std::filesystem::absolute(fileName).string()));
}

void TForm1::Button4Click() {
  logic_.ChooseFasFile();
  ShowPath(ui_->Label4, logic_.FasFileName());
}

void TForm1::Button5Click() {
  logic_.ChooseConsFile();
  ShowPath(ui_->Label5, logic_.ConsFileName());
}

void TForm1::Button6Click() {
  logic_.ChooseTFFile();
  ShowPath(ui_->Label6, logic_.TFFileName());
}

void TForm1::Button1Click() {
  bool readIn = false;
  // readIn starts false and is set only when ReadInFiles returns, so a read that breaks off leaves
  // the criteria controls and the tab as they were.
  Guarded([this, &readIn] { readIn = logic_.ReadInFiles(); });
  ui_->RE1->DocumentChanged();
  if (!readIn) return;
  FillCriteriaControls();
  ui_->PageControl1->setCurrentWidget(ui_->TabSheet2);
}

void TForm1::Button7Click() { logic_.SaveRtf(); }

void TForm1::Button3Click() {
  Guarded([this] { logic_.Annotate(); });
  ui_->RE1->DocumentChanged();
}

void TForm1::Button8Click() {
  // A typed-over score goes in as -1. Without an answer, Edit1 keeps what the user typed.
  if (const auto shown = logic_.SetThreshold(ChosenScore(), TextFromQt(ui_->Edit1->text()))) {
    ui_->Edit1->setText(TextToQt(*shown));
  }
}

void TForm1::Button2Click() { logic_.About(); }

void TForm1::CheckListBox1ClickCheck() {
  const QListWidget* list = ui_->CheckListBox1;
  Guarded([list, this] {
    logic_.TakeTicks([list](std::size_t k) {
      const int row = static_cast<int>(k);
      // A criterion beyond the list's rows counts as unticked; item() would give null there.
      return row < list->count() && list->item(row)->checkState() == Qt::Checked;
    });
  });
}

std::int32_t TForm1::ChosenScore() const {
  const QComboBox* combo = ui_->ComboBox1;
  const int index = combo->currentIndex();
  // Typing does not move currentIndex, so the text is compared too: with item 2 chosen and one
  // letter deleted, the index is still 2 but the result is -1.
  return index >= 0 && combo->currentText() == combo->itemText(index) ? index : -1;
}

void TForm1::ComboBox1Change() {
  // One choice can raise both connected signals, so the current state is read instead of their
  // arguments.
  Guarded([this] {
    if (const auto shown = logic_.ThresholdText(ChosenScore())) ui_->Edit1->setText(TextToQt(*shown));
  });
}

void TForm1::FillCriteriaControls() {
  QListWidget* list = ui_->CheckListBox1;
  QComboBox* combo = ui_->ComboBox1;
  // Filling is no change of the user's: the handlers of the two lists stay quiet.
  const QSignalBlocker quietList(list);
  const QSignalBlocker quietCombo(combo);
  list->clear();
  combo->clear();
  combo->clearEditText();
  const AString& names = logic_.Conserved().ScoreNames;
  const AByte& ticked = logic_.CriteriaOn();
  for (std::size_t k = 0; k < names.size(); ++k) {
    const QString name = TextToQt(names[k]);
    // The item joins the list at once, so setting its flags and tick would each raise itemChanged
    // and have the ticks taken from a half-filled list, were the signals not blocked.
    auto* item = new QListWidgetItem(name, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(k < ticked.size() && ticked[k] != 0 ? Qt::Checked : Qt::Unchecked);
    combo->addItem(name);
  }
  if (names.empty()) return;
  combo->setCurrentIndex(0);
  // The blocked combo does not trigger ComboBox1Change, so the first score's threshold is shown
  // from here.
  if (const auto shown = logic_.ThresholdText(0)) ui_->Edit1->setText(TextToQt(*shown));
}

void TForm1::RE1SelectionChange(std::size_t start, std::size_t length) {
  Guarded([this, start, length] { logic_.View().Select(start, length); });
}

}  // namespace veltra
