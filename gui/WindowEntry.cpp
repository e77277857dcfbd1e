// The entry of a tool's window module: the program loads it and calls KtRunWindow when it
// starts without arguments. KT_FORM names the tool's window class.
#include "TForm1.h"
#include "WindowMain.h"

extern "C" __attribute__((visibility("default"))) int KtRunWindow(int argc, char** argv) {
  return RunWindow<KT_FORM>(argc, argv);
}
