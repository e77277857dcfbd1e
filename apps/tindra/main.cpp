/*
 * Starts the window without arguments, if built, otherwise the command line.
 */
#include "TindraHeadless.h"
#include "ktui/WindowModule.h"

int main(int argc, char** argv) {
  if (argc <= 1 && kWindowBuilt) return RunWindowModule("tindra", argc, argv);
  return tindra::RunHeadless(argc, argv);
}
