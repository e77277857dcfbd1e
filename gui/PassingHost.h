#pragma once
// A host in front of another: it passes every question and message on, and a host that changes
// some of them derives from it and overrides only those.

#include "ktui/TUiHost.h"

class TPassingHost : public TUiHost {
 public:
  explicit TPassingHost(TUiHost& host) : host_(host) {}

  std::optional<std::string> AskOpenFile(const TFileQuestion& question) override { return host_.AskOpenFile(question); }
  std::optional<std::string> AskSaveFile(const TFileQuestion& question) override { return host_.AskSaveFile(question); }
  std::optional<std::uint32_t> AskColour(std::uint32_t start) override { return host_.AskColour(start); }
  void ShowError(const std::string& text) override { host_.ShowError(text); }
  void ShowMessage(const std::string& text) override { host_.ShowMessage(text); }
  void ShowNote(const std::string& text) override { host_.ShowNote(text); }
  void SetBusy(bool busy) override { host_.SetBusy(busy); }
  void RunWork(const std::function<void()>& work) override { host_.RunWork(work); }

 protected:
  TUiHost& host_;
};
