#include "ScreenFit.h"

#include <QScreen>
#include <algorithm>

QRect FittedOnScreen(QRect frame, QRect available) {
  frame.setSize(frame.size().boundedTo(available.size()));
  frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
  frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
  return frame;
}

void KeepOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect frame = window.frameGeometry();
  const QRect fitted = FittedOnScreen(frame, screen->availableGeometry());
  if (fitted == frame) return;
  // The frame's border and title bar stay as they are; the client area takes the change.
  window.resize(window.size() - (frame.size() - fitted.size()));
  window.move(fitted.topLeft());
}
