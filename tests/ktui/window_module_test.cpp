// Each program opens its window from the module beside it: the module must load on its own
// (every symbol resolved) and offer the entry the program calls.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"

TEST(WindowModule, EveryToolsModuleLoadsAndHasItsEntry) {
  int modules = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KT_BIN_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with("-window.so")) continue;
    ++modules;
    EXPECT_TRUE(std::filesystem::exists(ToolPath(name.substr(0, name.size() - 10)))) << name;
    void* module = ::dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(module, "KtRunWindow"), nullptr) << name;
  }
  EXPECT_GT(modules, 0);
}
