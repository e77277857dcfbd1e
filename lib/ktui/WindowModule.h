#pragma once
// Opening a tool's window from its program without linking Qt into it.

#include <string>

// Where the program finds <tool>-window.so: beside itself in the build folder, otherwise in
// the installed module folder, given relative to the program's folder (../lib/<project>).
std::string WindowModulePath(const std::string& tool);

// Whether a window has a display to open on, from the environment as Qt reads it (each
// argument null when unset): one of the platforms that QT_QPA_PLATFORM names (xcb needs
// DISPLAY, wayland WAYLAND_DISPLAY, the others, offscreen among them, need none); without it,
// DISPLAY or WAYLAND_DISPLAY.
bool HasDisplay(const char* qpaPlatform, const char* display, const char* waylandDisplay);

// Loads the tool's window module and runs the window until it is closed; returns its exit
// code, or 1 with a message on stderr when there is no display or the module cannot be loaded.
int RunWindowModule(const std::string& tool, int argc, char** argv);

#ifdef KT_GUI
inline constexpr bool kWindowBuilt = true;
#else
inline constexpr bool kWindowBuilt = false;
#endif
