/*
 * Runs a handler's work on a second thread while the window's thread turns a nested event loop, so
 * painting, timers and questions to the host go on being served. The worker's host calls are sent
 * to the window's thread as blocking queued calls, which that nested loop answers. RunWork points
 * state_ at a TWorkState on its own stack; the timers, the Cancel button and the event filter
 * reach the running work through it, and null means that no work is running.
 */
#include "LongWork.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <exception>
#include <thread>
#include <type_traits>

namespace {
// Work that ends sooner is over before the strip would be seen.
constexpr int kShowAfterMs = 500;
constexpr int kProgressEveryMs = 100;
// The bar's steps over the whole work.
constexpr int kBarSteps = 1000;
}  // namespace

TWorkingHost::TWorkingHost(QWidget* window, TUiHost& host)
    : QObject(window),
      window_(window),
      host_(host),
      strip_(new QWidget(window)),
      bar_(new QProgressBar(strip_)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), strip_)) {
  strip_->setObjectName(QStringLiteral("WorkStrip"));
  strip_->setAutoFillBackground(true);
  bar_->setObjectName(QStringLiteral("WorkProgress"));
  bar_->setAccessibleName(QStringLiteral("Progress"));
  cancel_->setObjectName(QStringLiteral("WorkCancel"));
  // Only in the Tab round while it is shown.
  cancel_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(strip_);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(bar_, 1);
  layout->addWidget(cancel_);
  strip_->hide();
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (state_ != nullptr) state_->Cancel();
    cancel_->setEnabled(false);
  });
  window_->installEventFilter(this);
}

// A blocking queued call from the window's own thread would wait for itself for ever, so there f
// runs directly. From another thread the caller sleeps until f has run, so f may refer to the
// caller's locals, but the window's thread must be turning an event loop, as RunWork does.
template <typename F>
auto TWorkingHost::OnWindowThread(F&& f) -> decltype(f()) {
  using TResult = decltype(f());
  if (QThread::currentThread() == thread()) return f();
  if constexpr (std::is_void_v<TResult>) {
    QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::BlockingQueuedConnection);
  } else {
    TResult result{};
    QMetaObject::invokeMethod(
        this, [&result, &f] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
  }
}

std::optional<std::string> TWorkingHost::AskOpenFile(const TFileQuestion& question) {
  return OnWindowThread([&] { return host_.AskOpenFile(question); });
}

std::optional<std::string> TWorkingHost::AskSaveFile(const TFileQuestion& question) {
  return OnWindowThread([&] { return host_.AskSaveFile(question); });
}

std::optional<std::uint32_t> TWorkingHost::AskColour(std::uint32_t start) {
  return OnWindowThread([&] { return host_.AskColour(start); });
}

void TWorkingHost::ShowError(const std::string& text) {
  OnWindowThread([&] { host_.ShowError(text); });
}

void TWorkingHost::ShowMessage(const std::string& text) {
  OnWindowThread([&] { host_.ShowMessage(text); });
}

void TWorkingHost::ShowNote(const std::string& text) {
  OnWindowThread([&] { host_.ShowNote(text); });
}

void TWorkingHost::SetBusy(bool busy) {
  OnWindowThread([&] { host_.SetBusy(busy); });
}

void TWorkingHost::RunWork(const std::function<void()>& work) {
  // Work within work is already off the window's thread.
  if (QThread::currentThread() != thread() || state_ != nullptr) {
    work();
    return;
  }
  const TBusy busy(host_);
  TWorkState state;
  state_ = &state;

  // The controls rest from the start: the window answers events meanwhile, and a click must not
  // start a second handler.
  QPointer<QWidget> focused = window_->focusWidget();
  std::vector<QPointer<QWidget>> rested;
  for (QWidget* w : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // A control that was already disabled stays out of the list, or the end of the work would
    // wrongly enable it.
    if (w == strip_ || !w->isEnabledTo(window_)) continue;
    w->setEnabled(false);
    rested.emplace_back(w);
  }

  QEventLoop loop;
  QTimer showTimer;
  showTimer.setSingleShot(true);
  connect(&showTimer, &QTimer::timeout, this, &TWorkingHost::ShowStrip);
  showTimer.start(kShowAfterMs);
  QTimer progressTimer;
  connect(&progressTimer, &QTimer::timeout, this, &TWorkingHost::ShowProgress);
  progressTimer.start(kProgressEveryMs);

  std::exception_ptr failure;
  std::thread worker([&] {
    {
      const TWorkScope scope(&state);
      try {
        work();
      } catch (...) {
        // An exception leaving the thread's function would end the program, so it is carried over
        // and rethrown once the window is restored.
        failure = std::current_exception();
      }
    }
    // Queued, so that work ending before exec starts is not missed: the quit waits as an event
    // until the loop runs, where a direct quit would have no effect.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // Joined before state_ is cleared and the locals go, since the worker uses state, failure and
  // loop by reference.
  worker.join();

  state_ = nullptr;
  strip_->hide();
  cancel_->setFocusPolicy(Qt::NoFocus);
  for (const QPointer<QWidget>& w : rested) {
    if (w) w->setEnabled(true);
  }
  if (focused) focused->setFocus();
  if (closeWhenDone_) {
    closeWhenDone_ = false;
    // Queued rather than called, so that the handler that asked for the work can unwind first;
    // with state_ null the event filter no longer holds the close back.
    QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
  }
  if (failure) std::rethrow_exception(failure);
}

void TWorkingHost::ShowStrip() {
  if (state_ == nullptr) return;
  ShowProgress();
  cancel_->setEnabled(true);
  cancel_->setFocusPolicy(Qt::StrongFocus);
  PlaceStrip();
  strip_->raise();
  strip_->show();
  cancel_->setFocus();
}

// The strip belongs to no layout: in a window 600 high, a strip of 30 is put at y 570 over the
// full width.
void TWorkingHost::PlaceStrip() {
  const int height = strip_->sizeHint().height();
  strip_->setGeometry(0, window_->height() - height, window_->width(), height);
}

void TWorkingHost::ShowProgress() {
  if (state_ == nullptr) return;
  const double fraction = state_->Progress();
  if (fraction < 0) {
    bar_->setRange(0, 0);  // going on, how far unknown
  } else {
    bar_->setRange(0, kBarSteps);
    // 0.4567 gives step 457; a fraction above 1 stays at 1000.
    bar_->setValue(static_cast<int>(std::lround(std::min(fraction, 1.0) * kBarSteps)));
  }
}

bool TWorkingHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Resize && strip_->isVisible()) PlaceStrip();
    // A file dropped now would start a second handler beside the running one.
    const QEvent::Type type = event->type();
    if (state_ != nullptr && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
      event->ignore();
      return true;
    }
    // Closing stops the work first; the window closes once the work has ended.
    if (event->type() == QEvent::Close && state_ != nullptr) {
      state_->Cancel();
      closeWhenDone_ = true;
      event->ignore();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
