// The program of every tool, built once per tool with KT_TOOL its name (and its namespace).
#include "ktstart/ProgramStart.h"

#define KT_TEXT(name) KT_TEXT_OF(name)
#define KT_TEXT_OF(name) #name

namespace KT_TOOL {
int RunHeadless(int argc, char** argv);
}

// The window is built where Qt is.
#ifdef KT_GUI
constexpr bool kWindowBuilt = true;
#else
constexpr bool kWindowBuilt = false;
#endif

int main(int argc, char** argv) {
  return StartProgram(KT_TEXT(KT_TOOL), argc, argv, &KT_TOOL::RunHeadless, kWindowBuilt);
}
