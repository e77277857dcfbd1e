#pragma once
// A panel that shows nothing but its colour and reports clicks, by the mouse or, once Tab has
// reached it, by Space or Return.

#include <QColor>
#include <QFrame>
#include <cstdint>

namespace pellow {

class TColourPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QColor colour READ colour WRITE setColour)

 public:
  explicit TColourPanel(QWidget* parent = nullptr);

  QColor colour() const { return colour_; }
  void setColour(const QColor& colour);

  // The colour as a 32-bit value with red in the low byte.
  std::uint32_t ColourValue() const;
  void SetColourValue(std::uint32_t value);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
};

}  // namespace pellow
