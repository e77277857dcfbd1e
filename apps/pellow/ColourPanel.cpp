#include "ColourPanel.h"

#include <QMouseEvent>

#include "QtUiHost.h"

namespace pellow {

TColourPanel::TColourPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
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
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace pellow
