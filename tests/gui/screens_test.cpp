// The five windows, and Skelby's chart, on the screens people have: each opens whole, every caption in sight, on a
// small laptop screen at 1x and on 1600 x 1000 at 2x (the screen the test is started with), and
// in the light and dark Fusion styles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

#include "WindowHelpers.h"
#include "ktui/TQueuedUiHost.h"
#include "pellow/TForm1.h"
#include "quarvo/TForm1.h"
#include "skelby/TChartWindow.h"
#include "skelby/TForm1.h"
#include "tindra/TForm1.h"
#include "veltra/TForm1.h"

namespace {

struct TWindowKind {
  const char* tool;
  std::unique_ptr<QWidget> (*make)(TUiHost* host);
};

template <typename TForm>
std::unique_ptr<QWidget> Make(TUiHost* host) {
  return std::make_unique<TForm>(host);
}

// Skelby's chart, as "Chart" opens it.
std::unique_ptr<QWidget> MakeSkelbyChart(TUiHost* /*host*/) {
  return std::make_unique<skelby::TChartWindow>(nullptr, [](const skelby::TPlotView&) {});
}

const TWindowKind kWindows[] = {{"quarvo", Make<quarvo::TForm1>},  {"skelby", Make<skelby::TForm1>},
                                {"skelby chart", MakeSkelbyChart}, {"tindra", Make<tindra::TForm1>},
                                {"veltra", Make<veltra::TForm1>},  {"pellow", Make<pellow::TForm1>}};

QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(45, 45, 45));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Button, QColor(60, 60, 60));
  dark.setColor(QPalette::ButtonText, Qt::white);
  return dark;
}

// The application's style and palette for as long as it lives.
class TStyleScope {
 public:
  TStyleScope(const QString& style, const QPalette& palette) : palette_(QApplication::palette()) {
    QApplication::setStyle(QStyleFactory::create(style));
    QApplication::setPalette(palette);
  }
  ~TStyleScope() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(palette_);
  }
  TStyleScope(const TStyleScope&) = delete;
  TStyleScope& operator=(const TStyleScope&) = delete;

 private:
  QPalette palette_;
};

}  // namespace

TEST(Screens, EveryWindowOpensWholeOnTheScreen) {
  const QRect available = QApplication::primaryScreen()->availableGeometry();
  for (const TWindowKind& kind : kWindows) {
    SCOPED_TRACE(kind.tool);
    TQueuedUiHost host;
    const std::unique_ptr<QWidget> form = kind.make(&host);
    form->show();
    EXPECT_TRUE(available.contains(form->frameGeometry()))
        << "frame " << form->frameGeometry().x() << "," << form->frameGeometry().y() << " "
        << form->frameGeometry().width() << "x" << form->frameGeometry().height() << " on " << available.width() << "x"
        << available.height();
    EXPECT_EQ(ClippedCaptions(*form), std::vector<std::string>{});
    EXPECT_EQ(OverlappingControls(*form), std::vector<std::string>{});
  }
}

TEST(Screens, EveryCaptionIsWholeInTheLightAndDarkFusionStyles) {
  for (const bool dark : {false, true}) {
    const TStyleScope style(QStringLiteral("Fusion"), dark ? DarkPalette() : QApplication::style()->standardPalette());
    for (const TWindowKind& kind : kWindows) {
      SCOPED_TRACE(std::string(kind.tool) + (dark ? " dark" : " light"));
      TQueuedUiHost host;
      const std::unique_ptr<QWidget> form = kind.make(&host);
      form->show();
      EXPECT_EQ(ClippedCaptions(*form), std::vector<std::string>{});
    }
  }
}
