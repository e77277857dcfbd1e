// pellow-window: Pellow's window, started by pellow when it is given no argument.
#include "TForm1.h"
#include "WindowMain.h"

int main(int argc, char** argv) { return RunWindow<pellow::TForm1>(argc, argv); }
