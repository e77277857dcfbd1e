// The program of every tool, built once per tool with KT_TOOL its name (and its namespace).
// Started without arguments it opens the window, a module loaded only then, so headless runs
// never load Qt; with arguments it runs headless.
#include "ktui/HugePages.h"
#include "ktui/WindowModule.h"

#define KT_TEXT(name) KT_TEXT_OF(name)
#define KT_TEXT_OF(name) #name

namespace KT_TOOL {
int RunHeadless(int argc, char** argv);
}

int main(int argc, char** argv) {
  if (argc <= 1 && kWindowBuilt) return RunWindowModule(KT_TEXT(KT_TOOL), argc, argv);
  if (argc > 1) RestartWithHugePageHeap(argv);
  return KT_TOOL::RunHeadless(argc, argv);
}
