#pragma once
// Long work that its user may stop. The work runs on a thread of its own under a TWorkScope;
// reading and writing files stop at their next piece once it is asked to, and so does any
// long loop that calls CancelPoint. A file being written is then never named, so an old file
// of that name stays whole.

#include <atomic>
#include <exception>

// What a cancel point throws once the work was asked to stop. The user asked for it, so it is
// never shown as an error.
class ECancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "Cancelled"; }
};

// Shared by the thread doing a piece of work and the one that shows it and may stop it.
class TWorkState {
 public:
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }
  // How far the work has come, 0 to 1; below 0 while nobody said.
  void SetProgress(double fraction) { progress_ = fraction; }
  double Progress() const { return progress_; }

 private:
  std::atomic<bool> cancelled_{false};
  std::atomic<double> progress_{-1};
};

// Makes `state` the work of the calling thread while the scope lives; a thread that helps with
// another's work takes on CurrentWork() of that one, null too.
class TWorkScope {
 public:
  explicit TWorkScope(TWorkState* state);
  ~TWorkScope();
  TWorkScope(const TWorkScope&) = delete;
  TWorkScope& operator=(const TWorkScope&) = delete;

 private:
  TWorkState* outer_;
};

// The work of the calling thread; null outside any (the headless run, the tests of the logic).
TWorkState* CurrentWork();

// Throws ECancelled when the calling thread's work was asked to stop.
void CancelPoint();
