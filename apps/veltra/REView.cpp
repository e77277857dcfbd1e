/*
 * Turns character indexes into grid cells and pixels and back, and builds painting, hit testing,
 * scrolling and caret movement on that. An index counts each line break as one character;
 * subtracting the line's start gives a column, and the tabs before it turn that into a cell.
 * DocumentChanged must run after a change of the text, since the tab width, widest line and scroll
 * ranges are worked out there and reused everywhere else. Mouse and movement keys meet in
 * MoveCaret, which goes through SetSelection, the one place that emits SelectionChanged. Without a
 * document the line and character counts are 0, and the methods that read lines check for that
 * first.
 */
#include "REView.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

#include <cstring>
#include "QtUiHost.h"

#include "Accessible.h"
#include "REViewAccessible.h"
#include "ktRE/ktRE.h"

namespace veltra {

namespace {

QColor Shown(TREColor color) {
  const TRgb rgb = ShownRgb(color);
  return {rgb.R, rgb.G, rgb.B};
}

// Sizes beyond int stop at INT_MAX instead of wrapping to a negative coordinate or count.
int ToInt(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

// The first tab among the characters from `from` up to `to`; `to` when there is none.
std::size_t FindTab(std::string_view text, std::size_t from, std::size_t to) {
  // The search runs over `to - from` bytes, so `from` must not lie past `to`. The result is an
  // offset from the start of `text`, not from `from`.
  const void* tab = std::memchr(text.data() + from, '\t', to - from);
  return tab != nullptr ? static_cast<std::size_t>(static_cast<const char*>(tab) - text.data()) : to;
}

}  // namespace

TREView::TREView(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallAccessible<TREView, TREViewAccessible>();
  QFont base(QString::fromLatin1(kREFontName.data(), static_cast<qsizetype>(kREFontName.size())));
  base.setPixelSize(kREFontPixels);
  base.setFixedPitch(true);
  base.setStyleHint(QFont::Monospace);
  // The index is itself the set of style bits, so each of the 16 combinations has its font ready
  // and painting only looks it up. The entry for kREBold | kREItalic, for example, is both bold
  // and italic.
  for (std::size_t style = 0; style < fonts_.size(); ++style) {
    QFont& f = fonts_[style];
    f = base;
    f.setBold((style & kREBold) != 0);
    f.setItalic((style & kREItalic) != 0);
    f.setUnderline((style & kREUnderline) != 0);
    f.setStrikeOut((style & kREStrikeOut) != 0);
  }
  setFont(base);
  const QFontMetrics metrics(base);
  // The plain font sets the grid for all 16 fonts. Width and height are kept at 1 or more because
  // other methods divide by them.
  cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
  lineHeight_ = std::max(1, metrics.height());
  ascent_ = metrics.ascent();
  // With the bars always shown, a new range cannot show or hide one and so change the viewport's
  // size in the middle of UpdateScrollBars.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  // The document's colours (a yellow background, the sets' colours) are chosen for black text on
  // a white page, as the RTF shows them: the view is that page in any style, a dark one too.
  QPalette page = palette();
  page.setColor(QPalette::Base, Qt::white);
  page.setColor(QPalette::Text, Qt::black);
  setPalette(page);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setCursor(Qt::IBeamCursor);
}

// Keeps the pointer only. Null is accepted and leaves an empty view with its selection at 0.
void TREView::SetDocument(const TRichDocument* document) {
  document_ = document;
  DocumentChanged();
}

void TREView::DocumentChanged() {
  // Must come before the loop below, because CellOf measures every line with this tab width.
  tabCells_ = document_ != nullptr ? TabStopCells(*document_) : 1;
  widestCells_ = 0;
  for (std::size_t line = 0; line < LineCount(); ++line) {
    widestCells_ = std::max(widestCells_, CellOf(line, document_->LineText(line).size()));
  }
  // The document's selection; the user's end of it stays where it was if it did not move.
  const std::size_t start = document_ != nullptr ? document_->SelStart() : 0;
  const std::size_t end = start + (document_ != nullptr ? document_->SelLength() : 0);
  // Comparing the range and not its ends keeps a backward selection backward: with anchor 8 and
  // caret 3, a document selection of 5 characters from 3 changes nothing, and Shift with an arrow
  // still moves the end at 3. SelectionChanged is not emitted, as the range came from the
  // document.
  if (start != SelectionStart() || end != SelectionEnd()) {
    anchor_ = start;
    caret_ = end;
  }
  UpdateScrollBars();
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

std::size_t TREView::CellOf(std::size_t line, std::size_t column) const {
  // The leading :: is needed: inside the class the plain name finds this member, not the free
  // function that does the counting.
  return ::CellOf(document_->LineText(line), column, tabCells_);
}

// Walks the line from tab to tab, with `at` the cell where the stretch beginning at `pos` starts.
// For "ab\tc" and 8 tab cells, the tab covers cells 2 to 8: cell 1.6 rounds to column 2, cell 4
// lies in the tab's left half and gives 2, cell 5 gives 3. A cell past the text gives the line's
// length.
std::size_t TREView::ColumnAt(std::size_t line, double cell) const {
  const std::string_view text = document_->LineText(line);
  double at = 0;
  std::size_t pos = 0;
  while (true) {
    const std::size_t end = FindTab(text, pos, text.size());
    const double endCell = at + static_cast<double>(end - pos);
    if (cell <= endCell) return pos + static_cast<std::size_t>(std::max(0.0, cell - at) + 0.5);
    if (end == text.size()) return end;
    // The stop lies strictly after endCell, so text that ends exactly on a stop still gets a full
    // tab: from cell 8 it goes to 16.
    const double stop = (std::floor(endCell / static_cast<double>(tabCells_)) + 1) * static_cast<double>(tabCells_);
    if (cell < stop) return cell - endCell < (stop - endCell) / 2 ? end : end + 1;
    at = stop;
    pos = end + 1;
  }
}

// Takes the rest of each line and then its break, which uses up one of the `left` characters. With
// lines "ab" and "cd", Text(1, 4) takes "b", the break and "c". A start on the break itself takes
// nothing from that line but the "\n".
QString TREView::Text(std::size_t from, std::size_t to) const {
  to = std::min(to, CharCount());
  QString text;
  if (from >= to) return text;
  text.reserve(ToInt(to - from));
  std::size_t line = document_->LineFromChar(from);
  std::size_t column = from - document_->LineIndex(line);
  for (std::size_t left = to - from; left > 0; ++line, column = 0) {
    const std::string_view t = document_->LineText(line);
    const std::size_t take = std::min(left, t.size() - column);
    text.append(TextToQt(t.substr(column, take)));
    left -= take;
    if (left > 0) {
      text.append(QLatin1Char('\n'));
      --left;
    }
  }
  return text;
}

QRect TREView::CharacterRect(std::size_t index) const {
  if (LineCount() == 0) return {0, 0, cellWidth_, lineHeight_};
  index = std::min(index, CharCount());
  const std::size_t line = document_->LineFromChar(index);
  const std::size_t column = index - document_->LineIndex(line);
  const std::size_t cell = CellOf(line, column);
  // A tab is as wide as the cells it skips: 6 when it stands at cell 2 with the stop at 8. The end
  // of a line has no character and counts as one cell, so the caret has a place there.
  const std::size_t cells = column < document_->LineText(line).size() ? CellOf(line, column + 1) - cell : 1;
  return {ToInt(cell) * cellWidth_ - horizontalScrollBar()->value(),
          (ToInt(line) - verticalScrollBar()->value()) * lineHeight_, ToInt(cells) * cellWidth_, lineHeight_};
}

std::size_t TREView::IndexAt(QPoint point) const {
  if (LineCount() == 0) return 0;
  // Integer division would turn a small negative y into row 0, so a point above the viewport is
  // given the row before the top one. Dragging there thus scrolls upwards a line per mouse move.
  const int row = verticalScrollBar()->value() + (point.y() >= 0 ? point.y() / lineHeight_ : -1);
  const auto line = static_cast<std::size_t>(std::clamp(row, 0, ToInt(LineCount() - 1)));
  const double cell = static_cast<double>(point.x() + horizontalScrollBar()->value()) / cellWidth_;
  return document_->LineIndex(line) + ColumnAt(line, cell);
}

void TREView::EnsureVisible(std::size_t index) {
  const QRect r = CharacterRect(index);
  const int rows = std::max(1, viewport()->height() / lineHeight_);
  QScrollBar* v = verticalScrollBar();
  const int row = v->value() + r.top() / lineHeight_;
  if (row < v->value()) v->setValue(row);
  if (row >= v->value() + rows) v->setValue(row - rows + 1);
  QScrollBar* h = horizontalScrollBar();
  if (r.left() < 0) h->setValue(h->value() + r.left());
  if (r.left() + cellWidth_ > viewport()->width())
    h->setValue(h->value() + r.left() + cellWidth_ - viewport()->width());
}

void TREView::UpdateScrollBars() {
  // Only rows that fit completely count, so the last line can be scrolled fully into sight: 100
  // lines and 30 rows give a maximum of 70.
  const int rows = std::max(1, viewport()->height() / lineHeight_);
  verticalScrollBar()->setRange(0, std::max(0, ToInt(LineCount()) - rows));
  verticalScrollBar()->setPageStep(rows);
  verticalScrollBar()->setSingleStep(1);
  // One cell more than the widest line, for the caret at its end.
  const int width = (ToInt(widestCells_) + 1) * cellWidth_;
  horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(cellWidth_);
}

// Both ranges and page steps depend on the viewport's size, so they are worked out again after
// each resize.
void TREView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// Draws columns `from` up to `to`, clipped to each run and to the text; an empty or reversed range
// draws nothing. A non-null `selectedText` replaces the runs' colours and leaves out their
// backgrounds, which would cover the highlight painted beforehand.
void TREView::DrawLine(QPainter& painter, std::size_t line, int y, std::size_t from, std::size_t to,
                       const QColor* selectedText) const {
  const std::string_view text = document_->LineText(line);
  const int left = horizontalScrollBar()->value();
  const auto xOf = [&](std::size_t column) { return ToInt(CellOf(line, column)) * cellWidth_ - left; };
  document_->ForEachRun(line, from, to, [&](std::size_t runStart, std::size_t runEnd, const TCharFormat& format) {
    const std::size_t a = std::max(runStart, from);
    const std::size_t b = std::min({runEnd, text.size(), to});
    if (a >= b) return;
    if (selectedText == nullptr && format.BackColor) {
      painter.fillRect(xOf(a), y, xOf(b) - xOf(a), lineHeight_, Shown(*format.BackColor));
    }
    painter.setPen(selectedText != nullptr ? *selectedText
                   : format.Color          ? Shown(*format.Color)
                                           : palette().color(QPalette::Text));
    painter.setFont(FontFor(format.Style));
    // Tabs are space up to their stop: each stretch between them is drawn at its own cell.
    for (std::size_t u = a; u < b;) {
      const std::size_t v = FindTab(text, u, b);
      // Each piece starts at a cell counted from the line's beginning, so neither a tab nor a
      // scrolled start shifts the text. Two tabs in a row give an empty piece, which is skipped.
      if (v > u) {
        painter.drawText(xOf(u), y + ascent_, TextToQt(text.substr(u, v - u)));
      }
      u = v + 1;
    }
  });
}

void TREView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  if (LineCount() > 0) {
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    const double firstCell = static_cast<double>(left) / cellWidth_;
    const double lastCell = static_cast<double>(left + viewport()->width()) / cellWidth_ + 1;
    const std::size_t selStart = std::min(SelectionStart(), CharCount());
    const std::size_t selEnd = std::min(SelectionEnd(), CharCount());
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::HighlightedText);
    // The extra line is the one cut off by the lower edge: a height of 105 with lines of 20 gives
    // 5 + 1 rows.
    const std::size_t last = std::min(
        LineCount(), static_cast<std::size_t>(top) + static_cast<std::size_t>(viewport()->height() / lineHeight_) + 1);
    for (auto line = static_cast<std::size_t>(top); line < last; ++line) {
      const int y = (ToInt(line) - top) * lineHeight_;
      const std::size_t length = document_->LineText(line).size();
      // ColumnAt rounds to the nearest boundary, so at cell 10.6 it answers 11 although character
      // 10 is still partly in sight; one column back includes it. The maximum with 1 keeps the
      // unsigned value from going below 0.
      const std::size_t from = std::max<std::size_t>(ColumnAt(line, firstCell), 1) - 1;
      const std::size_t to = std::min(length, ColumnAt(line, lastCell) + 1);
      DrawLine(painter, line, y, from, to, nullptr);
      // The selected part of the line, its break included, in the highlight colours.
      const std::size_t lineStart = document_->LineIndex(line);
      // The + 1 takes in the line's break. An empty line inside the selection therefore shows one
      // highlighted cell.
      const std::size_t s = std::max(selStart, lineStart), e = std::min(selEnd, lineStart + length + 1);
      if (s >= e) continue;
      const int x0 = ToInt(CellOf(line, s - lineStart)) * cellWidth_ - left;
      const int x1 = e - lineStart > length ? (ToInt(CellOf(line, length)) + 1) * cellWidth_ - left
                                            : ToInt(CellOf(line, e - lineStart)) * cellWidth_ - left;
      const QRect selected(x0, y, x1 - x0, lineHeight_);
      painter.save();
      // The selected part is drawn a second time over the normal text. The clip keeps the
      // highlighted text colour from spilling over neighbouring characters, and restore() lifts it
      // before the next line is drawn.
      painter.setClipRect(selected);
      painter.fillRect(selected, highlight);
      DrawLine(painter, line, y, std::max(from, s - lineStart), std::min(to, e - lineStart), &highlightedText);
      painter.restore();
    }
  }
  // Drawn last, so that neither text nor highlight covers it.
  if (hasFocus()) {
    const QRect caret = CharacterRect(caret_);
    painter.fillRect(caret.left(), caret.top(), 1, caret.height(), palette().color(QPalette::Text));
  }
}

void TREView::SetSelection(std::size_t anchor, std::size_t caret) {
  anchor = std::min(anchor, CharCount());
  caret = std::min(caret, CharCount());
  if (anchor == anchor_ && caret == caret_) return;
  // False here only when anchor and caret trade places, as from 3 and 8 to 8 and 3. The covered
  // characters are then the same, so assistive tools hear of a cursor move and SelectionChanged
  // stays silent.
  const bool rangeChanged = std::min(anchor, caret) != SelectionStart() || std::max(anchor, caret) != SelectionEnd();
  // Stored before the notifications, which read the new range through SelectionStart and
  // SelectionEnd.
  anchor_ = anchor;
  caret_ = caret;
  viewport()->update();
  if (QAccessible::isActive()) {
    if (rangeChanged) {
      QAccessibleTextSelectionEvent changed(this, ToInt(SelectionStart()), ToInt(SelectionEnd()));
      changed.setCursorPosition(ToInt(caret_));
      QAccessible::updateAccessibility(&changed);
    } else {
      QAccessibleTextCursorEvent moved(this, ToInt(caret_));
      QAccessible::updateAccessibility(&moved);
    }
  }
  if (rangeChanged) emit SelectionChanged(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TREView::SelectAll() { SetSelection(0, CharCount()); }

// An empty selection leaves the clipboard as it was.
void TREView::Copy() const {
  if (SelectionEnd() > SelectionStart()) QGuiApplication::clipboard()->setText(Text(SelectionStart(), SelectionEnd()));
}

double TREView::CaretCell() const {
  if (LineCount() == 0) return 0;
  const std::size_t line = document_->LineFromChar(caret_);
  return static_cast<double>(CellOf(line, caret_ - document_->LineIndex(line)));
}

// Without `extend` the anchor moves along, which empties the selection. Scrolling uses caret_, the
// value SetSelection has limited to the text.
void TREView::MoveCaret(std::size_t caret, bool extend) {
  SetSelection(extend ? anchor_ : caret, caret);
  EnsureVisible(caret_);
}

void TREView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  // Taken before MoveCaret, which may scroll and so put another character under the point.
  const std::size_t at = IndexAt(event->position().toPoint());
  MoveCaret(at, (event->modifiers() & Qt::ShiftModifier) != 0);
  wantedCell_ = CaretCell();
}

// While the button is held Qt also sends positions outside the viewport; IndexAt limits them to
// the text, and MoveCaret scrolls to follow.
void TREView::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) == 0) return QAbstractScrollArea::mouseMoveEvent(event);
  MoveCaret(IndexAt(event->position().toPoint()), true);
  wantedCell_ = CaretCell();
}

void TREView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll)) return SelectAll();
  if (event->matches(QKeySequence::Copy)) return Copy();
  if (LineCount() == 0) return QAbstractScrollArea::keyPressEvent(event);
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  const std::size_t line = document_->LineFromChar(caret_);
  const std::size_t lineStart = document_->LineIndex(line);
  const int rows = std::max(1, viewport()->height() / lineHeight_);
  // Up and down keep to the cell where the caret was put last.
  const auto toLine = [&](long target) {
    const auto l = static_cast<std::size_t>(std::clamp<long>(target, 0, static_cast<long>(LineCount()) - 1));
    return document_->LineIndex(l) + ColumnAt(l, wantedCell_);
  };
  std::size_t to = caret_;
  bool vertical = false;
  switch (event->key()) {
    case Qt::Key_Left:
      // Without Shift, a selection collapses to its start first.
      to = !extend && SelectionEnd() > SelectionStart() ? SelectionStart() : caret_ - (caret_ > 0 ? 1 : 0);
      break;
    case Qt::Key_Right:
      // Without Shift a selection from 3 to 8 collapses to 8; otherwise the caret moves one
      // character, a line break included, and stops at the end of the text.
      to = !extend && SelectionEnd() > SelectionStart() ? SelectionEnd() : std::min(caret_ + 1, CharCount());
      break;
    case Qt::Key_Up:
      to = toLine(static_cast<long>(line) - 1);
      vertical = true;
      break;
    case Qt::Key_Down:
      to = toLine(static_cast<long>(line) + 1);
      vertical = true;
      break;
    case Qt::Key_PageUp:
      to = toLine(static_cast<long>(line) - rows);
      vertical = true;
      break;
    case Qt::Key_PageDown:
      to = toLine(static_cast<long>(line) + rows);
      vertical = true;
      break;
    case Qt::Key_Home:
      to = control ? 0 : lineStart;
      break;
    case Qt::Key_End:
      to = control ? CharCount() : lineStart + document_->LineText(line).size();
      break;
    default:
      // Leaves before MoveCaret, so a key not handled here changes neither selection nor wanted
      // cell.
      return QAbstractScrollArea::keyPressEvent(event);
  }
  MoveCaret(to, extend);
  // After a vertical move the wanted cell stays as it was. From cell 40, a line of 10 cells puts
  // the caret at 10, and the next long line brings it back to 40.
  if (!vertical) {
    wantedCell_ = CaretCell();
  }
}

// The caret is painted only with focus, so gaining or losing it needs a repaint.
void TREView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TREView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace veltra
