#pragma once
// What every tool's window shares: where its questions and messages go (the real dialogs, or
// a host that tests give it), the controls of its stored design, its handler logic, handlers
// that never let an exception escape into Qt, long work that leaves the window answering, and
// files dropped on it.

#include <QAbstractButton>
#include <QFileInfo>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "DialogFolder.h"
#include "FileDrop.h"
#include "LongWork.h"
#include "NoteLine.h"
#include "QtUiHost.h"
#include "ScreenFit.h"
#include "ktui/WorkNote.h"

// TUi: the class generated from the window's .ui file; TLogic: the tool's handler logic, built
// from the host and the further arguments given to the constructor.
template <typename TUi, typename TLogic>
class TToolForm : public TFileDropWindow {
 public:
  TUi& Controls() { return *ui_; }
  TLogic& Logic() { return logic_; }
  const TLogic& Logic() const { return logic_; }

 protected:
  // host: where questions and messages go; the window's own dialogs when null. title: the
  // caption of the window's plain message boxes.
  template <typename... TLogicArgs>
  TToolForm(TUiHost* host, QWidget* parent, const QString& title, TLogicArgs&&... logicArgs)
      : TFileDropWindow(parent),
        qtHost_(this, title),
        host_(host != nullptr ? *host : qtHost_),
        dropHost_(host_),
        folderHost_(dropHost_, StartFolder()),
        workHost_(this, folderHost_),
        ui_(std::make_unique<TUi>()),
        logic_(workHost_, std::forward<TLogicArgs>(logicArgs)...) {
    ui_->setupUi(this);
    title_ = windowTitle();
    // Return presses the button that has the focus, as it does in a dialog.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(true);
  }

  // Runs a handler; what escapes it is shown in an error box. Then the controls follow the
  // logic's state.
  template <typename F>
  void Guarded(F&& handler) {
    RunGuarded(host_, std::forward<F>(handler));
    UpdateControls();
    ShowWorkNote();
  }

  // A line at the foot of the window that says what the last handler made, below the designed
  // controls or beside them from `left` on; without it the window says so elsewhere (a status
  // line of its own).
  void AddNoteLine(int left = 0, TNoteLine::TRoom room = TNoteLine::TRoom::GrowWindow) {
    noteLine_ = new TNoteLine(this, left, room);
  }
  // Where the note line is, to keep the designed controls clear of it.
  int NoteLineHeight() const { return noteLine_ != nullptr ? noteLine_->height() : 0; }

  // Presses `handler` of this window, a TForm, when `button` is clicked.
  template <typename TForm>
  void OnClick(QAbstractButton* button, void (TForm::*handler)()) {
    auto* form = static_cast<TForm*>(this);
    connect(button, &QAbstractButton::clicked, this,
            [this, form, handler] { Guarded([form, handler] { (form->*handler)(); }); });
  }

  // A file dropped on `area` (the rectangle around these controls; the whole window when empty)
  // is opened by pressing `handler` of this window, a TForm, its open dialog answered with the
  // file. `several`: files dropped together are opened so one after another, in their order.
  template <typename TForm>
  void OpenOnDrop(void (TForm::*handler)(), std::vector<QWidget*> area = {}, bool several = false) {
    auto* form = static_cast<TForm*>(this);
    AddDropTarget(
        [this, form, handler](const std::string& fileName) {
          Guarded([this, form, handler, &fileName] {
            dropHost_.AnswerNextOpen(fileName);
            (form->*handler)();
          });
          dropHost_.AnswerNextOpen(std::nullopt);
        },
        std::move(area), several);
  }

  // The one place that decides which controls are enabled.
  virtual void UpdateControls() {}

  void showEvent(QShowEvent* event) override {
    if (!shownBefore_) KeepOnScreen(*this);
    shownBefore_ = true;
    TFileDropWindow::showEvent(event);
  }

 private:
  // The title names the file the window works on; the note line says what was made last.
  void ShowWorkNote() {
    const TWorkNote& note = logic_.Note();
    setWindowTitle(note.File.empty() ? title_
                                     : QFileInfo(FileNameToQt(note.File)).fileName() + QStringLiteral(" - ") + title_);
    if (noteLine_ != nullptr) noteLine_->Show(MessageToQt(note.Line));
  }

  TQtUiHost qtHost_;
  QString title_;
  TNoteLine* noteLine_ = nullptr;
  bool shownBefore_ = false;

 protected:
  TUiHost& host_;
  TDroppedFileHost dropHost_;
  TDialogFolderHost folderHost_;
  TWorkingHost workHost_;  // what the logic asks goes through it, folderHost_ and dropHost_
  std::unique_ptr<TUi> ui_;
  TLogic logic_;
};
