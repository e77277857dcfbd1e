/*
 * Opens the window without arguments if one is built, otherwise runs headless.
 */
#include "PellowHeadless.h"
#include "ktui/WindowModule.h"

int main(int argc, char** argv) {
  if (argc <= 1 && kWindowBuilt) return RunWindowModule("pellow", argc, argv);
  return pellow::RunHeadless(argc, argv);
}
