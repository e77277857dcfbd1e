#pragma once
// A window's file dialogs start where its user last was: at first the folder the program was
// started in, then the folder of the file last chosen (or dropped) in any of them. The
// program's own folder is never where the data are.

#include "PassingHost.h"

// The folder the program was started in, ending with "/".
std::string StartFolder();

// Passes every question and message on to another host, the file questions started in the
// folder last used.
class TDialogFolderHost : public TPassingHost {
 public:
  TDialogFolderHost(TUiHost& host, std::string startFolder) : TPassingHost(host), folder_(std::move(startFolder)) {}

  std::optional<std::string> AskOpenFile(const TFileQuestion& question) override {
    return Remember(host_.AskOpenFile(InFolder(question)));
  }
  std::optional<std::string> AskSaveFile(const TFileQuestion& question) override {
    return Remember(host_.AskSaveFile(InFolder(question)));
  }

 private:
  TFileQuestion InFolder(TFileQuestion question) const {
    question.startDir = folder_;
    return question;
  }
  std::optional<std::string> Remember(std::optional<std::string> answer);

  std::string folder_;
};
