#pragma once
// The annotation view: shows a TRichDocument with every colour, background and style, read-only,
// with a selection made by mouse or keyboard and copied as plain text.
//
// It draws only the lines and columns in sight, straight from the document's runs, so that an
// alignment of a thousand sequences of ten thousand columns shows at once and scrolls without
// lag. Lines never wrap; one monospace font serves every character, so a character's place is
// its cell. Tabs (the one after each sequence's name) advance to the next multiple of the
// widest text before a tab in the document, so that every sequence starts in the same column.
//
// The view keeps its own anchor and caret and tells the window of every selection the user
// makes (SelectionChanged); the window reports it into the document.

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <array>
#include <cstddef>

#include "ktRE/TRichDocument.h"

namespace veltra {

class TREView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TREView(QWidget* parent = nullptr);

  // The document shown; it must outlive the view.
  void SetDocument(const TRichDocument* document);
  const TRichDocument* Document() const { return document_; }
  // To be called whenever the document's text or formats changed: the selection is taken from
  // the document and the view is drawn anew.
  void DocumentChanged();

  // The selection as anchor and caret (character indexes; the caret is where the user's end
  // is). Reports it.
  void SetSelection(std::size_t anchor, std::size_t caret);
  std::size_t SelectionStart() const { return std::min(anchor_, caret_); }
  std::size_t SelectionEnd() const { return std::max(anchor_, caret_); }
  std::size_t Caret() const { return caret_; }
  void SelectAll();
  // The selected characters as plain text (line breaks as "\n") to the clipboard.
  void Copy() const;

  // The characters from `from` up to `to` (indexes), line breaks as "\n". One byte is one
  // character (Latin-1), so offsets stay the document's.
  QString Text(std::size_t from, std::size_t to) const;
  // Where a character is drawn, in viewport coordinates (it may be out of sight).
  QRect CharacterRect(std::size_t index) const;
  // The character boundary nearest to a point of the viewport.
  std::size_t IndexAt(QPoint point) const;
  // Scrolls so that the character is in sight.
  void EnsureVisible(std::size_t index);
  // The font a style set is drawn in.
  const QFont& FontFor(std::uint8_t style) const { return fonts_[style & 0x0F]; }

 signals:
  // The user's selection changed to `length` characters from `start`.
  void SelectionChanged(std::size_t start, std::size_t length);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The cell (column of the monospace grid) where a character of a line starts.
  std::size_t CellOf(std::size_t line, std::size_t column) const;
  // The character boundary of a line nearest to a cell position.
  std::size_t ColumnAt(std::size_t line, double cell) const;
  void UpdateScrollBars();
  void DrawLine(QPainter& painter, std::size_t line, int y, std::size_t from, std::size_t to,
                const QColor* selectedText) const;
  // The cell where the caret stands.
  double CaretCell() const;
  // Moves the caret (keeping the anchor when extending), as a key press does.
  void MoveCaret(std::size_t caret, bool extend);
  std::size_t LineCount() const { return document_ != nullptr ? document_->LineCount() : 0; }
  std::size_t CharCount() const { return document_ != nullptr ? document_->CharCount() : 0; }

  const TRichDocument* document_ = nullptr;
  std::array<QFont, 16> fonts_;
  int cellWidth_ = 1, lineHeight_ = 1, ascent_ = 0;
  std::size_t tabCells_ = 8;
  std::size_t widestCells_ = 0;
  std::size_t anchor_ = 0, caret_ = 0;
  // The cell the caret keeps to when moving up and down.
  double wantedCell_ = 0;
};

}  // namespace veltra
