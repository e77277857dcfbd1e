#pragma once
// A window's file dialogs start where its user last was: at first the folder the program was
// started in, then the folder of the file last chosen (or dropped) in any of them. The
// program's own folder is never where the data are.

#include "ktui/TUiHost.h"

// The folder the program was started in, ending with "/".
std::string StartFolder();

// Passes every question and message on to another host, the file questions started in the
// folder last used.
class TDialogFolderHost : public TUiHost {
 public:
  TDialogFolderHost(TUiHost& host, std::string startFolder) : host_(host), folder_(std::move(startFolder)) {}

  std::optional<std::string> AskOpenFile(const TFileQuestion& question) override {
    return Remember(host_.AskOpenFile(InFolder(question)));
  }
  std::optional<std::string> AskSaveFile(const TFileQuestion& question) override {
    return Remember(host_.AskSaveFile(InFolder(question)));
  }
  std::optional<std::uint32_t> AskColour(std::uint32_t start) override { return host_.AskColour(start); }
  void ShowError(const std::string& text) override { host_.ShowError(text); }
  void ShowMessage(const std::string& text) override { host_.ShowMessage(text); }
  void ShowNote(const std::string& text) override { host_.ShowNote(text); }
  void SetBusy(bool busy) override { host_.SetBusy(busy); }

 private:
  TFileQuestion InFolder(TFileQuestion question) const {
    question.startDir = folder_;
    return question;
  }
  std::optional<std::string> Remember(std::optional<std::string> answer);

  TUiHost& host_;
  std::string folder_;
};
