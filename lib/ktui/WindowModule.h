#pragma once
// Opening a tool's window from its program without linking Qt into it.

#include <string>

// Where the program finds <tool>-window.so: beside itself in the build folder, otherwise in
// the installed module folder, given relative to the program's folder (../lib/<project>).
std::string WindowModulePath(const std::string& tool);

// Loads the tool's window module and runs the window until it is closed; returns its exit
// code, or 1 with a message on stderr when the module cannot be loaded.
int RunWindowModule(const std::string& tool, int argc, char** argv);

#ifdef KT_GUI
inline constexpr bool kWindowBuilt = true;
#else
inline constexpr bool kWindowBuilt = false;
#endif
