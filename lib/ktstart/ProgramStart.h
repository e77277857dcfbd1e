#pragma once
// How every tool's program starts: without arguments it opens the window, from a module loaded
// only then, so that headless runs never load Qt; with arguments it runs headless, on a heap
// backed by huge pages when its inputs are large.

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

// Big alignments live in many sequence-sized heap blocks. Where each page fault is costly, a
// heap backed by huge pages makes whole runs several times faster. The C library reads that
// setting only when a program starts, so a headless run starts itself once more with it.
// Re-executes the program with the C library's huge-page heap turned on when its input files are
// large, unless that setting is already there: GLIBC_TUNABLES=glibc.malloc.hugetlb=0 turns it
// off. Returns only when it does not re-execute, and the run goes on as it is.
void RestartWithHugePageHeap(char** argv);

// The whole start of a program: the window of `tool` without arguments where `windowBuilt`,
// else `runHeadless` on the arguments, after the restart above.
int StartProgram(const std::string& tool, int argc, char** argv, int (*runHeadless)(int, char**), bool windowBuilt);
