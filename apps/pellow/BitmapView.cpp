#include "BitmapView.h"

#include <QPainter>

namespace pellow {

QImage BitmapToQImage(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    bitmap.RowToRgb(y, reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
  }
  return image;
}

void TBitmapView::SetBitmap(const TBitmap& bitmap) {
  image_ = BitmapToQImage(bitmap);
  repaint();
}

void TBitmapView::paintEvent(QPaintEvent* /*event*/) {
  if (image_.isNull()) return;
  QPainter painter(this);
  // Each pixel stays a solid block when enlarged, so a palette view reads as a grid.
  painter.drawImage(rect(), image_);
}

}  // namespace pellow
