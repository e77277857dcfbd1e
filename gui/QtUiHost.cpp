#include "QtUiHost.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "ktio/ktio.h"

QString FileNameToQt(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

std::string FileNameFromQt(const QString& name) { return QFile::encodeName(name).toStdString(); }

QColor ColourToQt(std::uint32_t colour) { return {RedOf(colour), GreenOf(colour), BlueOf(colour)}; }

std::uint32_t ColourFromQt(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

namespace {
std::optional<std::string> RunFileDialog(QWidget* parent, const TFileQuestion& q, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!q.startDir.empty()) dialog.setDirectory(FileNameToQt(q.startDir));
  if (!q.filter.empty()) dialog.setNameFilter(QString::fromStdString(q.filter));
  if (!q.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(q.defaultExt));
  if (!q.proposedName.empty()) dialog.selectFile(FileNameToQt(q.proposedName));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !q.askOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FileNameFromQt(dialog.selectedFiles().front());
}
}  // namespace

std::optional<std::string> TQtUiHost::AskOpenFile(const TFileQuestion& question) {
  return RunFileDialog(parent_, question, QFileDialog::AcceptOpen);
}

std::optional<std::string> TQtUiHost::AskSaveFile(const TFileQuestion& question) {
  return RunFileDialog(parent_, question, QFileDialog::AcceptSave);
}

std::optional<std::uint32_t> TQtUiHost::AskColour(std::uint32_t start) {
  const QColor chosen = QColorDialog::getColor(ColourToQt(start), parent_);
  if (!chosen.isValid()) return std::nullopt;
  return ColourFromQt(chosen);
}

void TQtUiHost::ShowError(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Error"), QString::fromLocal8Bit(text), QMessageBox::Ok, parent_);
  box.exec();
}

void TQtUiHost::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, title_, QString::fromLocal8Bit(text), QMessageBox::Ok, parent_);
  box.exec();
}

void TQtUiHost::SetBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}
