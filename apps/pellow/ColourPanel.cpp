#include "ColourPanel.h"

#include <QMouseEvent>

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

std::uint32_t TColourPanel::ColourValue() const {
  return static_cast<std::uint32_t>(colour_.red()) | (static_cast<std::uint32_t>(colour_.green()) << 8) |
         (static_cast<std::uint32_t>(colour_.blue()) << 16);
}

void TColourPanel::SetColourValue(std::uint32_t value) {
  setColour(QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                   static_cast<int>((value >> 16) & 0xFF)));
}

void TColourPanel::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace pellow
