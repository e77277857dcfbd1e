/*
 * Answers the program's questions with Qt's modal dialogs and translates between its byte strings
 * and QString. Three conversions are kept apart: file names go through Qt's file name encoding so
 * that they still name the same file, texts are Windows-1252 with one byte per character, and
 * messages may be either UTF-8 or Windows-1252. A cancelled file or colour dialog comes back as an
 * empty optional.
 */
#include "QtUiHost.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringDecoder>

#include "ktio/cp1252.h"
#include "ktio/ktio.h"

QString FileNameToQt(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

std::string FileNameFromQt(const QString& name) { return QFile::encodeName(name).toStdString(); }

// Each byte becomes exactly one QChar, so positions agree on both sides; byte 0x80 becomes the
// euro sign, U+20AC.
QString TextToQt(std::string_view text) {
  QString shown(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  for (std::size_t i = 0; i < text.size(); ++i) {
    shown[static_cast<qsizetype>(i)] =
        QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(text[i]))));
  }
  return shown;
}

// Goes by whole code points, so a character outside Windows-1252 becomes one '?', even where
// QString holds it as two units.
std::string TextFromQt(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const char32_t c : text.toUcs4()) bytes.push_back(static_cast<char>(UnicodeToCp1252(c).value_or('?')));
  return bytes;
}

QString MessageToQt(const std::string& message) {
  // Stateless makes a sequence cut off at the end count as an error too; a lone byte 0xE9 thus
  // fails as UTF-8 and is shown as é through TextToQt.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString decoded = utf8(QByteArrayView(message.data(), static_cast<qsizetype>(message.size())));
  return utf8.hasError() ? TextToQt(message) : decoded;
}

QColor ColourToQt(std::uint32_t colour) { return {RedOf(colour), GreenOf(colour), BlueOf(colour)}; }

// Red is the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
std::uint32_t ColourFromQt(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

namespace {

// The extension of a dialog's type entry "Name (*.ext …)": its first pattern's; none for "*".
QString ExtensionOfType(const QString& entry) {
  // The last bracket is taken, as the name may hold some itself: "Text (old) (*.txt *.asc)" gives
  // "txt". For "*.*" the result is empty, which sets no suffix.
  const qsizetype open = entry.lastIndexOf(u'(');
  const QString pattern = entry.mid(open + 1).section(u' ', 0, 0).remove(u')');
  return pattern.startsWith(QStringLiteral("*.")) && !pattern.mid(2).contains(u'*') ? pattern.mid(2) : QString();
}

std::optional<std::string> RunFileDialog(QWidget* parent, const TFileQuestion& q, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!q.startDir.empty()) dialog.setDirectory(FileNameToQt(q.startDir));
  if (!q.filter.empty()) dialog.setNameFilter(TextToQt(q.filter));
  if (!q.defaultExt.empty()) dialog.setDefaultSuffix(TextToQt(q.defaultExt));
  // A name typed without an extension takes the chosen type's, and the overwrite question is
  // asked for that name; "All files" adds none.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& entry) { dialog.setDefaultSuffix(ExtensionOfType(entry)); });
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
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Error"), MessageToQt(text), QMessageBox::Ok, parent_);
  box.exec();
}

void TQtUiHost::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, title_, MessageToQt(text), QMessageBox::Ok, parent_);
  box.exec();
}

void TQtUiHost::SetBusy(bool busy) {
  // Qt stacks override cursors, so a repeated true would need as many restores; busy_ keeps it to
  // one.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}
