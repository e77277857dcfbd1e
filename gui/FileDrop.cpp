/*
 * Turns files dragged from the desktop into calls of the functions registered with AddDropTarget.
 * Events reach the window's own handlers or, for child widgets, the event filter, which first
 * converts the position to window coordinates. Both ways end in TakeDrag, which looks for a
 * target, answers the event and, on a drop, calls the target once per file. TDroppedFileHost keeps
 * one file name that answers a single open-file question in place of the dialog.
 */
#include "FileDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "QtUiHost.h"

std::optional<std::string> TDroppedFileHost::AskOpenFile(const TFileQuestion& question) {
  if (!dropped_) return host_.AskOpenFile(question);
  std::optional<std::string> answer = std::move(dropped_);
  // A moved-from optional still counts as holding a value; without the reset the next question
  // would be answered with a leftover string.
  dropped_.reset();
  return answer;
}

namespace {

// The local files a drag carries, in its order; none when it carries anything else too.
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    files.push_back(FileNameFromQt(url.toLocalFile()));
  }
  return files;
}

}  // namespace

void TFileDropWindow::AddDropTarget(std::function<void(const std::string&)> open, std::vector<QWidget*> area,
                                    bool several) {
  // Done once, for the children that exist by then, so the controls must be created before the
  // first target is added.
  if (targets_.empty()) {
    setAcceptDrops(true);
    // Controls that take dropped text themselves would turn a file into its name typed in.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  }
  targets_.push_back({std::move(open), std::move(area), several});
}

const TFileDropWindow::TDropTarget* TFileDropWindow::TargetAt(QPoint at, std::size_t count) const {
  if (count == 0) return nullptr;
  for (const TDropTarget& target : targets_) {
    // Targets are tried in the order they were added: one with an empty area wins over later ones
    // for every count it takes.
    if (count > 1 && !target.several) continue;
    if (target.area.empty()) return &target;
    // Starts empty and contains no point, so a target whose controls are all hidden is not hit.
    QRect rect;
    for (const QWidget* w : target.area) {
      if (w->isVisibleTo(this)) rect |= QRect(w->mapTo(this, QPoint(0, 0)), w->size());
    }
    if (rect.contains(at)) return &target;
  }
  return nullptr;
}

bool TFileDropWindow::TakeDrag(QEvent* event, QPoint at) {
  auto* drop = static_cast<QDropEvent*>(event);  // drag enter and move events are drop events too
  const std::vector<std::string> files = LocalFiles(drop->mimeData());
  if (files.empty()) return false;
  const TDropTarget* target = TargetAt(at, files.size());
  // Entering is taken wherever some target takes the files, so that moving onto it is seen.
  const bool taken = target != nullptr || (event->type() == QEvent::DragEnter &&
                                           std::any_of(targets_.begin(), targets_.end(), [&](const TDropTarget& t) {
                                             return files.size() == 1 || t.several;
                                           }));
  if (taken) {
    drop->acceptProposedAction();
  } else {
    drop->ignore();
  }
  if (target != nullptr && event->type() == QEvent::Drop) {
    for (const std::string& file : files) target->open(file);
  }
  // True even when the files were refused: the filter then keeps the event from the control, which
  // would insert text.
  return true;
}

void TFileDropWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!TakeDrag(event, event->position().toPoint())) QWidget::dragEnterEvent(event);
}

void TFileDropWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!TakeDrag(event, event->position().toPoint())) QWidget::dragMoveEvent(event);
}

void TFileDropWindow::dropEvent(QDropEvent* event) {
  if (!TakeDrag(event, event->position().toPoint())) QWidget::dropEvent(event);
}

bool TFileDropWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && watched->isWidgetType()) {
    const QPoint at =
        static_cast<QWidget*>(watched)->mapTo(this, static_cast<QDropEvent*>(event)->position().toPoint());
    if (TakeDrag(event, at)) return true;
  }
  return QWidget::eventFilter(watched, event);
}
