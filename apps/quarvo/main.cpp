/*
 * Without arguments a build with the window opens it; otherwise runs headless.
 */
#include "QuarvoHeadless.h"
#include "ktui/WindowModule.h"

int main(int argc, char** argv) {
  if (argc <= 1 && kWindowBuilt) return RunWindowModule("quarvo", argc, argv);
  return quarvo::RunHeadless(argc, argv);
}
