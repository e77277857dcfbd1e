#pragma once
// Starting a tool's window.

#include <QApplication>

// The windows are designed in Tahoma and Courier New; these stand in for them here: a narrow
// face keeps every caption whole at the designed sizes, and Liberation Mono has Courier New's
// metrics.
void InstallFontStandIns();

// Shows the window and runs the event loop until it is closed.
template <typename TForm>
int RunWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallFontStandIns();
  TForm form;
  form.show();
  return QApplication::exec();
}
