// Test main for window tests: a QApplication on the offscreen platform, then every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "WindowMain.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallFontStandIns();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
