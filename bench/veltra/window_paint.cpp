// Veltra's window on a large case, on the offscreen platform: the time from pressing "Annotate"
// to the end of the view's first paint, and the time to jump to another place of the view and
// paint it there. Usage: veltra_window_paint ALIGNMENT.fas SCORES SITES
#include <QApplication>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "TForm1.h"
#include "WindowMain.h"
#include "ktui/TQueuedUiHost.h"
#include "ui_TForm1.h"

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: veltra_window_paint ALIGNMENT.fas SCORES SITES\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallFontStandIns();
  TQueuedUiHost host;
  veltra::TForm1 form(&host);
  // A large window: more to paint at each step.
  form.resize(1600, 1000);
  form.show();
  // Until the window is exposed, a repaint paints nothing.
  while (form.windowHandle() == nullptr || !form.windowHandle()->isExposed()) QCoreApplication::processEvents();
  auto& ui = form.Controls();
  for (int k = 0; k < 3; ++k) host.QueueFile(argv[1 + k]);
  ui.Button4->click();
  ui.Button5->click();
  ui.Button6->click();
  TClock::time_point start = TClock::now();
  ui.Button1->click();
  QWidget* view = ui.RE1->viewport();
  view->repaint();
  std::printf("read in and shown:            %8.1f ms\n", MsSince(start));

  start = TClock::now();
  ui.Button3->click();
  const double annotated = MsSince(start);
  view->repaint();
  std::printf("Annotate pressed to painted:  %8.1f ms (annotation %.1f ms)\n", MsSince(start), annotated);
  std::printf("view: %zu lines, %zu characters; %zu messages\n", form.Logic().View().LineCount(),
              form.Logic().View().CharCount(), host.Shown().size());

  // Jumps to places all over the view, each painted, as dragging the scroll bars does.
  std::mt19937 random(1);
  QScrollBar* v = ui.RE1->verticalScrollBar();
  QScrollBar* h = ui.RE1->horizontalScrollBar();
  std::vector<double> times;
  for (int k = 0; k < 200; ++k) {
    start = TClock::now();
    v->setValue(std::uniform_int_distribution<int>(0, v->maximum())(random));
    h->setValue(std::uniform_int_distribution<int>(0, h->maximum())(random));
    view->repaint();
    times.push_back(MsSince(start));
  }
  // Then line by line down, as the arrow keys and the wheel do.
  for (int k = 0; k < 200; ++k) {
    start = TClock::now();
    v->setValue(v->value() + 1);
    view->repaint();
    times.push_back(MsSince(start));
  }
  std::sort(times.begin(), times.end());
  std::printf("scroll and paint (%zu steps): median %.2f ms, slowest %.2f ms\n", times.size(), times[times.size() / 2],
              times.back());
  return 0;
}
