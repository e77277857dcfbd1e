// Each program opens its window from the module beside it: the module must load on its own
// (every symbol resolved) and offer the entry the program calls, and the program must find it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace {
// The tools whose window module is in the build's bin folder.
std::vector<std::string> ToolsWithModules() {
  std::vector<std::string> tools;
  for (const auto& entry : std::filesystem::directory_iterator(KT_BIN_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("-window.so")) tools.push_back(name.substr(0, name.size() - 10));
  }
  return tools;
}
}  // namespace

TEST(WindowModule, EveryToolsModuleLoadsAndHasItsEntry) {
  const auto tools = ToolsWithModules();
  EXPECT_FALSE(tools.empty());
  for (const auto& tool : tools) {
    EXPECT_TRUE(std::filesystem::exists(ToolPath(tool))) << tool;
    const std::string path = ToolPath(tool + "-window.so");
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    EXPECT_NE(::dlsym(module, "KtRunWindow"), nullptr) << tool;
  }
}

// Started without arguments on a platform that does not exist, the program gets as far as Qt
// refusing the platform, which only the loaded module can do.
TEST(WindowModule, EveryProgramFindsItsModuleBesideItself) {
  TTempDir dir;
  for (const auto& tool : ToolsWithModules()) {
    const TRunResult r = RunCommand(dir, "ulimit -c 0; QT_QPA_PLATFORM=kt-none " + ShellQuoted(ToolPath(tool)));
    EXPECT_NE(r.exitCode, 0) << tool;
    EXPECT_NE(r.err.find("platform plugin"), std::string::npos) << tool << ": " << r.err;
  }
}

// Without a display the program says so and what to do instead, before Qt would abort.
TEST(WindowModule, EveryProgramWithoutADisplaySaysSo) {
  TTempDir dir;
  const std::string platforms[] = {"", "xcb", "wayland"};
  for (const auto& tool : ToolsWithModules()) {
    for (const auto& platform : platforms) {
      const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY " +
                              (platform.empty() ? "-u QT_QPA_PLATFORM" : "QT_QPA_PLATFORM=" + platform) + " ";
      const TRunResult r = RunCommand(dir, "ulimit -c 0; " + env + ShellQuoted(ToolPath(tool)));
      EXPECT_EQ(r.exitCode, 1) << tool << " " << platform;
      EXPECT_EQ(r.err, tool + ": no display to open the window on; run with options to work without one (see --help)\n")
          << platform;
    }
  }
}
