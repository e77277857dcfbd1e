// Test main for window tests: a QApplication on the offscreen platform, then every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "WindowMain.h"

int main(int argc, char** argv) {
  // KT_TEST_SCREENS: the screens to pretend, as the offscreen platform's configuration file.
  const QByteArray screens = qgetenv("KT_TEST_SCREENS");
  qputenv("QT_QPA_PLATFORM", screens.isEmpty() ? QByteArray("offscreen") : "offscreen:configfile=" + screens);
  QApplication app(argc, argv);
  InstallFontStandIns();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
