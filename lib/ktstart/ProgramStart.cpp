#include "ProgramStart.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

#if defined(__GLIBC__) && !defined(KT_SANITIZED)
namespace {
// Total size of the arguments that name regular files: what the run will hold in memory.
std::uintmax_t InputBytes(char** argv) {
  std::uintmax_t total = 0;
  for (char** arg = argv + 1; *arg != nullptr; ++arg) {
    struct stat st {};
    if (::stat(*arg, &st) == 0 && S_ISREG(st.st_mode)) total += static_cast<std::uintmax_t>(st.st_size);
  }
  return total;
}
}  // namespace
#endif

void RestartWithHugePageHeap(char** argv) {
#if defined(__GLIBC__) && !defined(KT_SANITIZED)
  // Starting again costs a few milliseconds; below a few megabytes of input the page faults it
  // saves cost less.
  constexpr std::uintmax_t kWorthIt = std::uintmax_t{4} << 20;
  if (InputBytes(argv) < kWorthIt) return;
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::string value = tunables != nullptr ? tunables : "";
  if (value.find("glibc.malloc.hugetlb") != std::string::npos) return;
  value += value.empty() ? "glibc.malloc.hugetlb=1" : ":glibc.malloc.hugetlb=1";
  if (::setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
  ::execv("/proc/self/exe", argv);
  // Could not start again: go on with the ordinary heap.
  if (tunables != nullptr) {
    ::setenv("GLIBC_TUNABLES", tunables, 1);
  } else {
    ::unsetenv("GLIBC_TUNABLES");
  }
#else
  (void)argv;
#endif
}

int StartProgram(const std::string& tool, int argc, char** argv, int (*runHeadless)(int, char**), bool windowBuilt) {
  if (argc <= 1 && windowBuilt) return RunWindowModule(tool, argc, argv);
  if (argc > 1) RestartWithHugePageHeap(argv);
  return runHeadless(argc, argv);
}
