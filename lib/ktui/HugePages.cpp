#include "HugePages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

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
