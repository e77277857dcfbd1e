#include "NoteLine.h"

#include <QEvent>

namespace {
constexpr int kMargin = 4;
}  // namespace

TNoteLine::TNoteLine(QWidget* window) : QLabel(window) {
  setObjectName(QStringLiteral("NoteLine"));
  setFixedHeight(fontMetrics().height() + 2);
  window->resize(window->width(), window->height() + height());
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

void TNoteLine::Place() {
  const QWidget* window = parentWidget();
  setGeometry(kMargin, window->height() - height(), window->width() - 2 * kMargin, height());
  setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, width()));
}
