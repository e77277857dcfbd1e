/*
 * Keeps a one-line label at the foot of its parent window: an event filter on the window calls
 * Place at each resize, which positions the label and shortens the text afresh from full_.
 */
#include "NoteLine.h"

#include <QEvent>
#include <algorithm>

namespace {
constexpr int kMargin = 4;
}  // namespace

TNoteLine::TNoteLine(QWidget* window, int left, TRoom room) : QLabel(window), left_(left + kMargin) {
  setObjectName(QStringLiteral("NoteLine"));
  setFixedHeight(fontMetrics().height() + 2);
  if (room == TRoom::GrowWindow) window->resize(window->width(), window->height() + height());
  window->installEventFilter(this);
  Place();
}

void TNoteLine::Show(const QString& text) {
  if (text == full_) return;
  full_ = text;
  setToolTip(full_);
  setAccessibleName(full_);
  Place();
}

bool TNoteLine::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
  return QLabel::eventFilter(watched, event);
}

// With left_ 104, a window 400 wide leaves 292 for the text; one too narrow gives 0.
void TNoteLine::Place() {
  const QWidget* window = parentWidget();
  setGeometry(left_, window->height() - height(), std::max(0, window->width() - left_ - kMargin), height());
  setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, width()));
}
