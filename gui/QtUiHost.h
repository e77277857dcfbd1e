#pragma once
// TUiHost answered by real Qt dialogs and message boxes.

#include <QColor>
#include <QString>
#include <QWidget>
#include <string_view>

#include "ktui/TUiHost.h"

class TQtUiHost : public TUiHost {
 public:
  TQtUiHost(QWidget* parent, QString title) : parent_(parent), title_(std::move(title)) {}

  std::optional<std::string> AskOpenFile(const TFileQuestion& question) override;
  std::optional<std::string> AskSaveFile(const TFileQuestion& question) override;
  std::optional<std::uint32_t> AskColour(std::uint32_t start) override;
  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void SetBusy(bool busy) override;

 private:
  QWidget* parent_;
  QString title_;
  bool busy_ = false;
};

// Texts between the byte strings of the logic and Qt, each kind by one rule:
// - file names in the system's encoding;
// - every other text (sequence and score names, the view, the status line, what is typed into
//   an edit) as 8-bit text in code page 1252, one byte a character, as the RTF declares it; a
//   character the code page lacks is typed in as "?";
// - a message may hold both, so it is read as UTF-8, the system's file names, when it is valid
//   UTF-8 and as code page 1252 otherwise: the byte 0xE9 alone shows as in the view.
QString FileNameToQt(const std::string& name);
std::string FileNameFromQt(const QString& name);
QString TextToQt(std::string_view text);
std::string TextFromQt(const QString& text);
QString MessageToQt(const std::string& message);

// Colours between the logic's 32-bit values (red in the low byte) and Qt.
QColor ColourToQt(std::uint32_t colour);
std::uint32_t ColourFromQt(const QColor& colour);
