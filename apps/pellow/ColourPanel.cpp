/*
 * Shows one colour as the fill of a raised frame and emits clicked() on a left-button release or
 * when a screen reader asks for a press. The colour lives in colour_; setColour copies it into the
 * palette for painting, and the 32-bit accessors convert from and to it, so the two stay in step.
 */
#include "ColourPanel.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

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
  // Makes Qt fill the panel with the palette's Window colour, the role setColour changes; without
  // it the colour would not be painted.
  setAutoFillBackground(true);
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

void TColourPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  // A press dragged off the panel before the release is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace pellow
