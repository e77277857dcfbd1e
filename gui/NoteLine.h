#pragma once
// The line at the foot of a window that says what its last handler made ("Wrote …"). The
// window grows by the line when it is made, so the designed controls keep their places; a text
// too long for the width is cut in the middle, and the whole of it is the line's tool tip and
// what a screen reader reads.

#include <QLabel>
#include <QString>

class TNoteLine : public QLabel {
 public:
  explicit TNoteLine(QWidget* window);

  void Show(const QString& text);
  const QString& FullText() const { return full_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  QString full_;
};
