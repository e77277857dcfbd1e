#pragma once
// Starts a tool's window and runs the event loop until it is closed.

#include <QApplication>

template <typename TForm>
int RunWindow(int argc, char** argv) {
  QApplication app(argc, argv);
  TForm form;
  form.show();
  return QApplication::exec();
}
