#include "TindraHeadless.h"

#ifdef KT_GUI
#include "TForm1.h"
#include "WindowMain.h"
#endif

int main(int argc, char** argv) {
#ifdef KT_GUI
  if (argc <= 1) return RunWindow<tindra::TForm1>(argc, argv);
#endif
  return tindra::RunHeadless(argc, argv);
}
