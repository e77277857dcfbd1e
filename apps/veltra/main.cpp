/*
 * Opens the window when started without arguments and the window is built; otherwise runs
 * headless.
 */
#include "VeltraHeadless.h"
#include "ktui/HugePages.h"
#include "ktui/WindowModule.h"

int main(int argc, char** argv) {
  if (argc <= 1 && kWindowBuilt) return RunWindowModule("veltra", argc, argv);
  if (argc > 1) RestartWithHugePageHeap(argv);
  return veltra::RunHeadless(argc, argv);
}
