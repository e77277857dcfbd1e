#pragma once
// A TUiHost answered from queues filled in advance: the headless runner fills them from the
// command line, tests from their script. Every question and message is recorded; with an
// echo name, messages also go to stderr as "<name>: <text>".

#include <deque>
#include <string>
#include <vector>

#include "TUiHost.h"

class TQueuedUiHost : public TUiHost {
 public:
  enum class TKind { Error, Message };
  struct TShown {
    TKind kind;
    std::string text;
    bool busy = false;  // shown while the busy cursor was on
  };

  explicit TQueuedUiHost(std::string echoName = {}) : echoName_(std::move(echoName)) {}

  // An empty optional answers the next question with "cancel".
  void QueueFile(std::optional<std::string> answer) { files_.push_back(std::move(answer)); }
  void QueueColour(std::optional<std::uint32_t> answer) { colours_.push_back(answer); }

  std::optional<std::string> AskOpenFile(const TFileQuestion& question) override;
  std::optional<std::string> AskSaveFile(const TFileQuestion& question) override;
  std::optional<std::uint32_t> AskColour(std::uint32_t start) override;
  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  // Kept apart from the messages: a note is no message box of the window.
  void ShowNote(const std::string& text) override;
  void SetBusy(bool busy) override { busy_ = busy; }
  bool Busy() const { return busy_; }

  const std::vector<TShown>& Shown() const { return shown_; }
  const std::vector<std::string>& Notes() const { return notes_; }
  const std::vector<TFileQuestion>& FileQuestions() const { return fileQuestions_; }
  const std::vector<std::uint32_t>& ColourQuestions() const { return colourQuestions_; }
  void ClearShown() { shown_.clear(); }

 private:
  std::optional<std::string> NextFile(const TFileQuestion& question);
  void Record(TKind kind, const std::string& text);
  void Echo(const std::string& text) const;

  std::string echoName_;
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<std::uint32_t>> colours_;
  std::vector<TShown> shown_;
  std::vector<std::string> notes_;
  std::vector<TFileQuestion> fileQuestions_;
  std::vector<std::uint32_t> colourQuestions_;
  bool busy_ = false;
};
