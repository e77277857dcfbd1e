#pragma once
// Files dropped on a window from the desktop: each is opened as if it had been chosen in the
// open dialog of the button that opens files there.

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PassingHost.h"

// Passes every question and message on to another host, except that the next open-file
// question is answered with a file that was dropped, when there is one.
class TDroppedFileHost : public TPassingHost {
 public:
  using TPassingHost::TPassingHost;

  // The answer to the next open-file question; nothing: ask as usual.
  void AnswerNextOpen(std::optional<std::string> fileName) { dropped_ = std::move(fileName); }

  std::optional<std::string> AskOpenFile(const TFileQuestion& question) override;

 private:
  std::optional<std::string> dropped_;
};

// A window that takes local files dropped on it, anywhere on it or on chosen controls, also
// where a control (an edit) would otherwise take the drop as text.
class TFileDropWindow : public QWidget {
 protected:
  explicit TFileDropWindow(QWidget* parent) : QWidget(parent) {}

  // Files dropped on `area` (the rectangle around these controls, while they are shown; the
  // whole window when empty) are handed to `open` one at a time, in the order given; `several`:
  // more than one may be dropped at once, else such a drop is refused.
  void AddDropTarget(std::function<void(const std::string&)> open, std::vector<QWidget*> area, bool several);

  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TDropTarget {
    std::function<void(const std::string&)> open;
    std::vector<QWidget*> area;
    bool several;
  };

  // The target that takes `count` files dropped at `at` (window coordinates), if any.
  const TDropTarget* TargetAt(QPoint at, std::size_t count) const;
  // A drag or drop event at `at` (window coordinates); true when it carried files.
  bool TakeDrag(QEvent* event, QPoint at);

  std::vector<TDropTarget> targets_;
};
