#pragma once
// The image control: shows a bitmap scaled to fill the control, proportions not kept.

#include <QImage>
#include <QWidget>

#include "ktImage/ktImage.h"

namespace pellow {

// The bitmap as the screen shows it.
QImage BitmapToQImage(const TBitmap& bitmap);

class TBitmapView : public QWidget {
  Q_OBJECT

 public:
  explicit TBitmapView(QWidget* parent = nullptr);

  void SetBitmap(const TBitmap& bitmap);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

}  // namespace pellow
