/*
 * Opens the window when started without arguments and one is built, otherwise runs the command
 * line.
 */
#include "SkelbyHeadless.h"
#include "ktui/HugePages.h"
#include "ktui/WindowModule.h"

int main(int argc, char** argv) {
  if (argc <= 1 && kWindowBuilt) return RunWindowModule("skelby", argc, argv);
  if (argc > 1) RestartWithHugePageHeap(argv);
  return skelby::RunHeadless(argc, argv);
}
