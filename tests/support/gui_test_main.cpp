// Test main for window tests: a QApplication on the offscreen platform, then every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "TestFiles.h"
#include "WindowMain.h"

int main(int argc, char** argv) {
  // KT_TEST_SCREENS: the screens to pretend, as the offscreen platform's configuration file.
  const QByteArray screens = qgetenv("KT_TEST_SCREENS");
  qputenv("QT_QPA_PLATFORM", screens.isEmpty() ? QByteArray("offscreen") : "offscreen:configfile=" + screens);
  // Qt keeps what a file dialog last showed in the user's configuration, where the next dialog
  // starts: in a folder of this run's own instead, unseen by other runs of the suite beside it.
  const TTempDir configuration;
  qputenv("XDG_CONFIG_HOME", QByteArray(configuration.Path().c_str()));
  QApplication app(argc, argv);
  InstallFontStandIns();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
