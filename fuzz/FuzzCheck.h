#pragma once
#include <cstdlib>

// Stops the fuzzer with a crash report when a property that must hold does not.
inline void Check(bool ok) {
  if (!ok) std::abort();
}
