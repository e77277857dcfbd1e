#pragma once
// The long part of a handler runs off the window's thread, so the window keeps painting and
// answering. Once it has run for a moment, a strip at the foot of the window shows how far it
// has come and offers Cancel; the window's other controls take no input until it ends.

#include <QObject>
#include <QWidget>
#include <functional>
#include <vector>

#include "ktui/TUiHost.h"

class QProgressBar;
class QPushButton;

// Passes every question and message on to another host, always on the window's thread, in the
// order they come, whichever thread asks; runs the work of RunWork on a thread of its own.
class TWorkingHost : public QObject, public TUiHost {
 public:
  // window: the one whose controls rest while work runs, and on whose thread `host` is asked.
  TWorkingHost(QWidget* window, TUiHost& host);

  std::optional<std::string> AskOpenFile(const TFileQuestion& question) override;
  std::optional<std::string> AskSaveFile(const TFileQuestion& question) override;
  std::optional<std::uint32_t> AskColour(std::uint32_t start) override;
  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void ShowNote(const std::string& text) override;
  void SetBusy(bool busy) override;
  // Returns when the work has ended; what it threw is thrown here, on the window's thread.
  void RunWork(const std::function<void()>& work) override;

  bool Working() const { return state_ != nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Calls f on the window's thread and waits for it.
  template <typename F>
  auto OnWindowThread(F&& f) -> decltype(f());
  void ShowStrip();
  void PlaceStrip();
  void ShowProgress();

  QWidget* window_;
  TUiHost& host_;
  QWidget* strip_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  TWorkState* state_ = nullptr;
  bool closeWhenDone_ = false;
};
