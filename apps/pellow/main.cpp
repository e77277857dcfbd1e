#include "PellowHeadless.h"

#ifdef KT_GUI
#include "TForm1.h"
#include "WindowMain.h"
#endif

int main(int argc, char** argv) {
#ifdef KT_GUI
  if (argc <= 1) return RunWindow<pellow::TForm1>(argc, argv);
#endif
  return pellow::RunHeadless(argc, argv);
}
