#pragma once
// A panel that shows nothing but its colour and reports clicks.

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

 private:
  QColor colour_;
};

}  // namespace pellow
