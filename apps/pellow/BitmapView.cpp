#include "BitmapView.h"

#include <QAccessibleWidget>
#include <QPainter>

#include "Accessible.h"

namespace pellow {

namespace {
// A screen reader hears the image control as a picture and its size in pixels.
class TBitmapViewAccessible : public QAccessibleWidget {
 public:
  explicit TBitmapViewAccessible(TBitmapView* view) : QAccessibleWidget(view, QAccessible::Graphic) {}

  QString text(QAccessible::Text t) const override {
    const QImage& image = static_cast<const TBitmapView*>(widget())->Image();
    if (t == QAccessible::Description) {
      return image.isNull() ? QStringLiteral("No image")
                            : QStringLiteral("%1 x %2 pixels").arg(image.width()).arg(image.height());
    }
    return QAccessibleWidget::text(t);
  }
};
}  // namespace

TBitmapView::TBitmapView(QWidget* parent) : QWidget(parent) { InstallAccessible<TBitmapView, TBitmapViewAccessible>(); }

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
