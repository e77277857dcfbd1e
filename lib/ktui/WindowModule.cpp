#include "WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>

#include "ktio/ktfile.h"

std::string WindowModulePath(const std::string& tool) {
  const std::string name = tool + "-window.so";
  const std::string beside = ProgramDir() + name;
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) return beside;
  return ProgramDir() + KT_MODULE_DIR + "/" + name;
}

int RunWindowModule(const std::string& tool, int argc, char** argv) {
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
