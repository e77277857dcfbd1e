#include "SkelbyHeadless.h"

#ifdef KT_GUI
#include "TForm1.h"
#include "WindowMain.h"
#endif

int main(int argc, char** argv) {
#ifdef KT_GUI
  if (argc <= 1) return RunWindow<skelby::TForm1>(argc, argv);
#endif
  return skelby::RunHeadless(argc, argv);
}
