// pellow: with arguments it runs headless; without, it starts the window program beside it.
// The window lives in a program of its own so that a headless run loads no Qt library: loading
// them takes longer than framing a 16-megapixel image.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "PellowHeadless.h"

#ifdef KT_GUI
namespace {
int StartWindow(char** argv) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string window = (self.parent_path() / "pellow-window").string();
  ::execv(window.c_str(), argv);
  std::cerr << "pellow: cannot start " << window << ": " << std::strerror(errno) << '\n';
  return 1;
}
}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef KT_GUI
  if (argc <= 1) return StartWindow(argv);
#endif
  return pellow::RunHeadless(argc, argv);
}
