/*
 * Keeps each thread's current work in a thread-local pointer; nested scopes restore the outer one,
 * so they must end innermost first.
 */
#include "Cancel.h"

namespace {
thread_local TWorkState* tCurrentWork = nullptr;
}  // namespace

TWorkScope::TWorkScope(TWorkState* state) : outer_(tCurrentWork) { tCurrentWork = state; }

TWorkScope::~TWorkScope() { tCurrentWork = outer_; }

TWorkState* CurrentWork() { return tCurrentWork; }

void CancelPoint() {
  if (tCurrentWork != nullptr && tCurrentWork->Cancelled()) throw ECancelled();
}
