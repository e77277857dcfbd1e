#include "SkelbyHeadless.h"
#include "ktui/WindowModule.h"

int main(int argc, char** argv) {
  if (argc <= 1 && kWindowBuilt) return RunWindowModule("skelby", argc, argv);
  return skelby::RunHeadless(argc, argv);
}
