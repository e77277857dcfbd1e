#pragma once
// TUiHost answered by real Qt dialogs and message boxes.

#include <QColor>
#include <QString>
#include <QWidget>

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

// Texts between the byte strings of the logic and Qt: file names in the system's encoding,
// everything else as 8-bit text.
QString FileNameToQt(const std::string& name);
std::string FileNameFromQt(const QString& name);

// Colours between the logic's 32-bit values (red in the low byte) and Qt.
QColor ColourToQt(std::uint32_t colour);
std::uint32_t ColourFromQt(const QColor& colour);
