#pragma once
// The one way a tool's logic talks to its user: file and colour questions, error boxes and
// plain message boxes. The window answers with real dialogs, the headless runner with what
// the command line gave, the tests with answers queued in advance.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "ktio/Cancel.h"
#include "ktio/InputFile.h"

struct TFileQuestion {
  std::string startDir;      // folder the dialog opens in; empty: the current one
  std::string proposedName;  // name filled in at start
  std::string filter;        // e.g. "FASTA files (*.fas);;All files (*)"; empty: no filter
  std::string defaultExt;    // without the dot; empty: none
  bool askOverwrite = false;
};

class TUiHost {
 public:
  virtual ~TUiHost() = default;
  virtual std::optional<std::string> AskOpenFile(const TFileQuestion& question) = 0;
  virtual std::optional<std::string> AskSaveFile(const TFileQuestion& question) = 0;
  // Colours are 32-bit values with red in the low byte.
  virtual std::optional<std::uint32_t> AskColour(std::uint32_t start) = 0;
  // Error box: caption "Error", one OK button, no icon.
  virtual void ShowError(const std::string& text) = 0;
  // Plain message box captioned with the program's title.
  virtual void ShowMessage(const std::string& text) = 0;
  // A remark for the command line's user (stderr), which the window keeps to itself: it stops
  // nothing and leaves the exit status as it is.
  virtual void ShowNote(const std::string& /*text*/) {}
  // A long piece of work starts or ends (the window shows a busy cursor).
  virtual void SetBusy(bool /*busy*/) {}
  // Runs the long part of a handler, once its questions are answered, under the busy cursor;
  // what it throws comes out here. The window runs it on a thread of its own and keeps
  // answering meanwhile; the user may stop it there, and an ECancelled comes out.
  virtual void RunWork(const std::function<void()>& work);
};

// The busy cursor for as long as the guard lives: set when it is made, taken away however the
// scope is left, by an exception too.
class TBusy {
 public:
  explicit TBusy(TUiHost& host) : host_(host) { host_.SetBusy(true); }
  ~TBusy() { host_.SetBusy(false); }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  TUiHost& host_;
};

// Where nothing else can answer meanwhile (the headless run), the work runs on the spot.
inline void TUiHost::RunWork(const std::function<void()>& work) {
  const TBusy busy(*this);
  work();
}

// Runs a handler, turning anything that escapes it into an error box, so the program goes on.
// Memory that ran out outside the reading of a file ran out building the output.
template <typename F>
void RunGuarded(TUiHost& host, F&& handler) {
  try {
    handler();
  } catch (const ECancelled&) {
    // Stopped by the user, who needs no word about it.
  } catch (const std::bad_alloc&) {
    host.ShowError(OutOfMemoryText());
  } catch (const std::exception& e) {
    host.ShowError(e.what());
  } catch (...) {
    host.ShowError("Unexpected error");
  }
}

// Asks for a file to read ("-": standard input). A name that names no file is refused with the
// message "Specified file NAME does not exist"; nothing when refused or cancelled.
inline std::optional<std::string> AskExistingFile(TUiHost& host, const TFileQuestion& question) {
  auto name = host.AskOpenFile(question);
  if (name && !InputExists(*name)) {
    host.ShowMessage("Specified file " + *name + " does not exist");
    return std::nullopt;
  }
  return name;
}

// Whether a file ("-": standard input) can be read as an input; when not, an error box says why
// ("Input file NAME does not exist", "Cannot read NAME: REASON").
inline bool CheckInput(TUiHost& host, const std::string& fileName) {
  try {
    CheckInputFile(fileName);
    return true;
  } catch (const EInOutError& e) {
    host.ShowError(e.what());
    return false;
  }
}
