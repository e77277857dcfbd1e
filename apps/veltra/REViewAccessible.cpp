/*
 * Answers the questions assistive technology asks through Qt's accessibility interfaces by
 * translating them into calls on the view and its document. It keeps no state of its own: text,
 * caret and selection are read afresh on each call, and selection changes go back through the
 * view's SetSelection, so they are reported like the user's own. Offsets are the document's
 * character indexes, and ranges are half-open. The before, at and after queries all find their
 * range with RangeAt and deliver it through Stretch, which sets both offsets and fetches the text.
 */
#include "REViewAccessible.h"

#include <QMap>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QWindow>
#include <algorithm>

#include "REView.h"

namespace veltra {

namespace {

QString Rgb(TREColor color) {
  const TRgb rgb = ShownRgb(color);
  return QStringLiteral("rgb(%1,%2,%3)").arg(rgb.R).arg(rgb.G).arg(rgb.B);
}

}  // namespace

// The role is that of an editable text field; state() then marks it read-only.
TREViewAccessible::TREViewAccessible(TREView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

TREView* TREViewAccessible::View() const { return static_cast<TREView*>(widget()); }

// Each interface is a separate base subobject with its own address. The cast to the exact
// interface must come before the conversion to void*, because the caller turns the pointer back
// into that interface without any adjustment.
void* TREViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TREViewAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.readOnly = true;
  s.multiLine = true;
  s.selectableText = true;
  return s;
}

QString TREViewAccessible::text(QAccessible::Text t) const {
  // The whole document is handed out as the value; without a document the range is empty and so is
  // the text.
  if (t == QAccessible::Value) return text(0, characterCount());
  return QAccessibleWidget::text(t);
}

void TREViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // The offsets were zeroed first, so an unknown index or an empty selection reports 0 to 0.
  if (selectionIndex != 0 || selectionCount() == 0) return;
  *startOffset = static_cast<int>(View()->SelectionStart());
  *endOffset = static_cast<int>(View()->SelectionEnd());
}

int TREViewAccessible::selectionCount() const { return View()->SelectionEnd() > View()->SelectionStart() ? 1 : 0; }

// The view holds one selection, so adding one replaces what was selected.
void TREViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TREViewAccessible::removeSelection(int selectionIndex) {
  // Collapsing onto the caret drops the selection without moving the caret.
  if (selectionIndex == 0) View()->SetSelection(View()->Caret(), View()->Caret());
}

void TREViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0 || startOffset < 0 || endOffset < 0) return;
  // The start becomes the anchor and the end the caret, so the caret lands at endOffset.
  View()->SetSelection(static_cast<std::size_t>(startOffset), static_cast<std::size_t>(endOffset));
}

int TREViewAccessible::cursorPosition() const { return static_cast<int>(View()->Caret()); }

void TREViewAccessible::setCursorPosition(int position) {
  if (position >= 0) View()->SetSelection(static_cast<std::size_t>(position), static_cast<std::size_t>(position));
}

QString TREViewAccessible::text(int startOffset, int endOffset) const {
  // Also turns the pair -1, -1 that the offset queries use for a bad offset into an empty string.
  if (startOffset < 0 || endOffset <= startOffset) return {};
  return View()->Text(static_cast<std::size_t>(startOffset), static_cast<std::size_t>(endOffset));
}

int TREViewAccessible::characterCount() const {
  const TRichDocument* document = View()->Document();
  return document != nullptr ? static_cast<int>(document->CharCount()) : 0;
}

// Callers must have checked that offset lies in 0 to characterCount(). The end position itself is
// allowed: for CharBoundary it gives an empty range there.
std::pair<int, int> TREViewAccessible::RangeAt(int offset, QAccessible::TextBoundaryType boundaryType) const {
  const int count = characterCount();
  if (boundaryType == QAccessible::NoBoundary) return {0, count};
  if (boundaryType == QAccessible::CharBoundary) return {offset, std::min(offset + 1, count)};
  // A missing document also counts as zero characters, so this return must stay ahead of the
  // dereference below.
  if (count == 0) return {0, 0};
  const TRichDocument& document = *View()->Document();
  const std::size_t line = document.LineFromChar(static_cast<std::size_t>(offset));
  const int lineStart = static_cast<int>(document.LineIndex(line));
  // A line, its break included.
  const int lineEnd = std::min(static_cast<int>(document.LineIndex(line + 1)), count);
  if (boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary) {
    return {lineStart, lineEnd};
  }
  // Words and sentences never reach across lines here.
  const QString lineText = text(lineStart, lineEnd);
  // The finder sees only this line's text, so its positions are columns and lineStart is added
  // back at the end. With lineStart 100 and the text "foo bar", offset 105 is column 5: the word
  // boundaries around it are 4 and 7, giving 104 to 107. The space at column 3 is a stretch of its
  // own.
  QTextBoundaryFinder finder(
      boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence, lineText);
  const int column = offset - lineStart;
  finder.setPosition(column);
  const int start =
      finder.isAtBoundary() ? column : static_cast<int>(std::max<qsizetype>(finder.toPreviousBoundary(), 0));
  // toPreviousBoundary may have moved the finder, so it is put back before looking forward;
  // otherwise the search could stop at a boundary before the offset.
  finder.setPosition(column);
  const qsizetype next = finder.toNextBoundary();
  // A negative result means that no boundary follows, and the stretch then runs to the end of the
  // line's text.
  const int end = next < 0 ? static_cast<int>(lineText.size()) : static_cast<int>(next);
  return {lineStart + start, lineStart + std::max(end, start)};
}

QString TREViewAccessible::Stretch(std::pair<int, int> range, int* startOffset, int* endOffset) const {
  *startOffset = range.first;
  *endOffset = range.second;
  return text(range.first, range.second);
}

QString TREViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const {
  if (offset < 0 || offset > characterCount()) return Stretch({-1, -1}, startOffset, endOffset);
  return Stretch(RangeAt(offset, boundaryType), startOffset, endOffset);
}

QString TREViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const {
  if (offset < 0 || offset > characterCount()) return Stretch({-1, -1}, startOffset, endOffset);
  // Steps to the character just before the current stretch and returns the stretch holding it. For
  // words this may be the gap between two words. A stretch starting at 0, as NoBoundary always
  // gives, has nothing before it.
  const int start = RangeAt(offset, boundaryType).first;
  if (start == 0) return Stretch({0, 0}, startOffset, endOffset);
  return Stretch(RangeAt(start - 1, boundaryType), startOffset, endOffset);
}

QString TREViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const {
  const int count = characterCount();
  if (offset < 0 || offset > count) return Stretch({-1, -1}, startOffset, endOffset);
  // Ranges are half-open, so the end of the current stretch is the first character of the next
  // one. At the end of the text the answer is an empty range at count.
  const int end = RangeAt(offset, boundaryType).second;
  if (end >= count) return Stretch({count, count}, startOffset, endOffset);
  return Stretch(RangeAt(end, boundaryType), startOffset, endOffset);
}

QRect TREViewAccessible::characterRect(int offset) const {
  if (offset < 0 || offset > characterCount()) return {};
  const QRect r = View()->CharacterRect(static_cast<std::size_t>(offset));
  // The view answers in viewport coordinates, while accessibility clients expect screen
  // coordinates; only the corner needs mapping, the size stays.
  return {View()->viewport()->mapToGlobal(r.topLeft()), r.size()};
}

int TREViewAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = View()->viewport()->mapFromGlobal(point);
  if (!View()->viewport()->rect().contains(local) || characterCount() == 0) return -1;
  // The character under the point: the boundary nearest to a point half a cell to its left.
  const int halfCell = View()->CharacterRect(0).width() / 2;
  // IndexAt rounds to the nearest boundary, which would give the next character for the right half
  // of a cell. With cells 10 wide from x 0, x 17 lies in character 1 but is nearest to boundary 2;
  // moved to 12 it gives 1.
  return static_cast<int>(View()->IndexAt(local - QPoint(halfCell, 0)));
}

void TREViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
  if (startIndex < 0 || endIndex < startIndex) return;
  // The end is scrolled to first and the start last, so that the start is in sight when both do
  // not fit.
  View()->EnsureVisible(static_cast<std::size_t>(endIndex));
  View()->EnsureVisible(static_cast<std::size_t>(startIndex));
}

QString TREViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // As Qt's text edits answer: -2 is the caret; the end of the text counts as its last character.
  const int count = characterCount();
  // The caret is resolved before the end-of-text test because it may itself stand at count. In an
  // empty text count - 1 is -1, which the range check then rejects.
  if (offset == -2) offset = cursorPosition();
  if (offset == -1 || offset == count) offset = count - 1;
  if (offset < 0 || offset > count) {
    *startOffset = *endOffset = -1;
    return {};
  }
  const TRichDocument& document = *View()->Document();
  const std::size_t line = document.LineFromChar(static_cast<std::size_t>(offset));
  const std::size_t lineStart = document.LineIndex(line);
  const std::size_t column = static_cast<std::size_t>(offset) - lineStart;
  std::size_t runEnd = 0;
  // The run's start and end are columns within the line, so lineStart is added to both; the end is
  // also kept within the text.
  const TFormatRun run = document.RunAt(line, column, runEnd);
  *startOffset = static_cast<int>(lineStart + run.Start);
  *endOffset = std::min(static_cast<int>(lineStart + runEnd), count);

  const TCharFormat& format = run.Format;
  const QFont& font = View()->FontFor(format.Style);
  QMap<QString, QString> attrs;
  attrs[QStringLiteral("font-family")] = QStringLiteral("\"%1\"").arg(font.family());
  const QScreen* screen = View()->screen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
  // Converts pixels to points at the screen's density and cuts off the fraction: 16 pixels at 96
  // dpi are 12pt, 15 pixels are 11.25 and become 11pt.
  attrs[QStringLiteral("font-size")] = QStringLiteral("%1pt").arg(static_cast<int>(font.pixelSize() * 72 / dpi));
  attrs[QStringLiteral("font-weight")] = font.bold() ? QStringLiteral("bold") : QStringLiteral("normal");
  attrs[QStringLiteral("font-style")] = font.italic() ? QStringLiteral("italic") : QStringLiteral("normal");
  if (font.underline()) {
    attrs[QStringLiteral("text-underline-style")] = QStringLiteral("solid");
    attrs[QStringLiteral("text-underline-type")] = QStringLiteral("single");
  }
  if (font.strikeOut()) {
    attrs[QStringLiteral("text-line-through-style")] = QStringLiteral("solid");
    attrs[QStringLiteral("text-line-through-type")] = QStringLiteral("single");
  }
  attrs[QStringLiteral("text-position")] = QStringLiteral("baseline");
  // Colours are reported only where the run sets them; a run without one leaves the attribute out.
  if (format.BackColor) attrs[QStringLiteral("background-color")] = Rgb(*format.BackColor);
  if (format.Color) attrs[QStringLiteral("color")] = Rgb(*format.Color);
  QString result;
  // QMap iterates in key order, so the "name:value;" pairs come out alphabetically, whatever the
  // order of insertion above.
  for (auto a = attrs.cbegin(); a != attrs.cend(); ++a)
    result += a.key() + QLatin1Char(':') + a.value() + QLatin1Char(';');
  return result;
}

// The editing interface declares these three as pure virtual, so they need bodies; the text stays
// as it is.
void TREViewAccessible::deleteText(int /*startOffset*/, int /*endOffset*/) {}

void TREViewAccessible::insertText(int /*offset*/, const QString& /*text*/) {}

void TREViewAccessible::replaceText(int /*startOffset*/, int /*endOffset*/, const QString& /*text*/) {}

}  // namespace veltra
