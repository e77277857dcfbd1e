/*
 * Keeps one colour in colour_ and in the palette's Window role, so that Qt's background fill
 * paints it; setColour is the one place that writes both, and the constructor and SetColourValue
 * go through it. Mouse, keyboard and screen reader all end in the same clicked signal. The panel
 * never picks a colour itself: whoever receives the signal sets the new one.
 */
#include "ColourPanel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "Accessible.h"
#include "QtUiHost.h"

namespace pellow {

namespace {
// What a screen reader learns of a colour panel: a button named by its label, whose value is
// the colour, pressed to choose another one.
class TColourPanelAccessible : public QAccessibleWidget {
 public:
  explicit TColourPanelAccessible(TColourPanel* panel) : QAccessibleWidget(panel, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    // The value reads as "#RRGGBB", so pure red is heard as "#FF0000".
    if (t == QAccessible::Value) return Panel()->colour().name().toUpper();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) emit Panel()->clicked();
  }

 private:
  TColourPanel* Panel() const { return static_cast<TColourPanel*>(widget()); }
};
}  // namespace

TColourPanel::TColourPanel(QWidget* parent) : QFrame(parent) {
  InstallAccessible<TColourPanel, TColourPanelAccessible>();
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  // Without this Qt would leave the parent's background showing and the Window colour would not
  // appear.
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  setColour(Qt::black);
}

void TColourPanel::setColour(const QColor& colour) {
  colour_ = colour;
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
}

std::uint32_t TColourPanel::ColourValue() const { return ColourFromQt(colour_); }

void TColourPanel::SetColourValue(std::uint32_t value) { setColour(ColourToQt(value)); }

void TColourPanel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      emit clicked();
      break;
    default:
      QFrame::keyPressEvent(event);
  }
}

void TColourPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!hasFocus()) return;
  // The focus shows as the style's focus frame inside the border, on any colour.
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = contentsRect().adjusted(1, 1, -1, -1);
  option.backgroundColor = colour_;
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void TColourPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // Qt sends the release to the widget that took the press, even when the pointer has left it, so
  // the position test lets a user drag off the panel to call the click off.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace pellow
