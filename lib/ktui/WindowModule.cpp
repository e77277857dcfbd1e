#include "WindowModule.h"

#include <dlfcn.h>

#include <iostream>

#include "ktio/ktfile.h"

int RunWindowModule(const std::string& tool, int argc, char** argv) {
  const std::string path = ProgramDir() + tool + "-window.so";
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
