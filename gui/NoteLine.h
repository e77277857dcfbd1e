#pragma once
// The line at the foot of a window that says what its last handler made ("Wrote …"). Below the
// designed controls the window grows by the line, so they keep their places; beside them, from
// `left` on, it takes room that the window's own layout gives up. A text too long for the width
// is cut in the middle, and the whole of it is the line's tool tip and what a screen reader
// reads.

#include <QLabel>
#include <QString>

class TNoteLine : public QLabel {
 public:
  enum class TRoom { GrowWindow, Beside };
  TNoteLine(QWidget* window, int left, TRoom room);

  void Show(const QString& text);
  const QString& FullText() const { return full_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  int left_;
  QString full_;
};
