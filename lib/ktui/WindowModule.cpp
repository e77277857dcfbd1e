#include "WindowModule.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "ktio/FileNames.h"
#include "ktio/InputFile.h"

std::string WindowModulePath(const std::string& tool) {
  const std::string name = tool + "-window.so";
  const std::string beside = ProgramDir() + name;
  if (Exists(beside)) return beside;
  return ProgramDir() + KT_MODULE_DIR + "/" + name;
}

namespace {
bool Set(const char* value) { return value != nullptr && *value != '\0'; }
}  // namespace

bool HasDisplay(const char* qpaPlatform, const char* display, const char* waylandDisplay) {
  if (!Set(qpaPlatform)) return Set(display) || Set(waylandDisplay);
  // Qt tries the platforms of a list in turn; each may carry options after a colon.
  const std::string_view platforms = qpaPlatform;
  for (std::size_t from = 0; from <= platforms.size();) {
    const std::size_t end = std::min(platforms.find(';', from), platforms.size());
    const std::string_view entry = platforms.substr(from, end - from);
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (name == "xcb" ? Set(display) : name.starts_with("wayland") ? Set(waylandDisplay) : !name.empty()) return true;
    from = end + 1;
  }
  return false;
}

int RunWindowModule(const std::string& tool, int argc, char** argv) {
  // Qt would abort without a display; say what to do instead.
  if (!HasDisplay(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
    std::cerr << tool << ": no display to open the window on; run with options to work without one (see --help)\n";
    return 1;
  }
  const std::string path = WindowModulePath(tool);
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::cerr << tool << ": cannot open the window: " << ::dlerror() << '\n';
    return 1;
  }
  using TEntry = int (*)(int, char**);
  const auto entry = reinterpret_cast<TEntry>(::dlsym(module, "KtRunWindow"));
  if (entry == nullptr) {
    std::cerr << tool << ": cannot open the window: " << ::dlerror() << '\n';
    return 1;
  }
  // The module stays loaded until the program ends: Qt's clean-up runs from it.
  return entry(argc, argv);
}
