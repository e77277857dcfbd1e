/*
 * Answers questions from queues, oldest answer first, and records what was asked and shown for the
 * caller to read afterwards. Open and save questions share one queue, so file answers must be
 * queued in the order the questions will come.
 */
#include "TQueuedUiHost.h"

#include <iostream>

std::optional<std::string> TQueuedUiHost::NextFile(const TFileQuestion& question) {
  fileQuestions_.push_back(question);
  // An empty queue answers like a queued cancel; the question is already recorded by then.
  if (files_.empty()) return std::nullopt;
  auto answer = std::move(files_.front());
  files_.pop_front();
  return answer;
}

std::optional<std::string> TQueuedUiHost::AskOpenFile(const TFileQuestion& question) { return NextFile(question); }

std::optional<std::string> TQueuedUiHost::AskSaveFile(const TFileQuestion& question) { return NextFile(question); }

std::optional<std::uint32_t> TQueuedUiHost::AskColour(std::uint32_t start) {
  colourQuestions_.push_back(start);
  if (colours_.empty()) return std::nullopt;
  const auto answer = colours_.front();
  colours_.pop_front();
  return answer;
}

void TQueuedUiHost::Record(TKind kind, const std::string& text) {
  // Keeps the busy state of this moment, since SetBusy may change it later.
  shown_.push_back({kind, text, busy_});
  Echo(text);
}

void TQueuedUiHost::Echo(const std::string& text) const {
  if (!echoName_.empty()) std::cerr << echoName_ << ": " << text << '\n' << std::flush;
}

// Leaves shown_ alone, so a note does not change what ktcli::ExitStatus returns.
void TQueuedUiHost::ShowNote(const std::string& text) {
  notes_.push_back(text);
  Echo(text);
}

void TQueuedUiHost::ShowError(const std::string& text) { Record(TKind::Error, text); }

void TQueuedUiHost::ShowMessage(const std::string& text) { Record(TKind::Message, text); }
