#pragma once
// Runs pieces of one job on several threads. Which thread does which piece never changes a
// result: each piece writes only its own outputs.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ktio/Cancel.h"

namespace skelby {

// Threads to use for `requested` (0: one per core). More threads than cores only share them,
// each with working memory of its own, so they are never started.
inline unsigned ThreadCount(unsigned requested) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return requested > 0 ? std::min(requested, cores) : cores;
}

// Threads kept from one ParallelFor to the next, so that a call costs a wake-up rather than
// the start of a thread: started when first needed, as many as the largest call asked for, and
// ended with the program. One call at a time; calls from other threads wait their turn.
class TThreadPool {
 public:
  static TThreadPool& Shared();
  ~TThreadPool();
  // Runs work(w) for w = 1 .. helpers on the pool's threads while the caller runs work(0), and
  // returns when every one has returned. `work` must not throw.
  void Run(unsigned helpers, const std::function<void(unsigned)>& work);
  // Whether this thread is running a call's work: a ParallelFor there runs on it alone, since
  // the pool's threads are taken.
  static bool InWork();

 private:
  void Serve(unsigned worker);

  std::mutex callLock_;  // one call at a time
  std::mutex lock_;
  std::condition_variable start_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
  const std::function<void(unsigned)>* work_ = nullptr;
  unsigned helpers_ = 0;
  unsigned pending_ = 0;
  std::uint64_t round_ = 0;
  bool stopping_ = false;
};

// Calls body(begin, end, worker) for consecutive ranges of at most `grain` items covering
// 0 .. count - 1, on up to `threads` threads; worker is 0 .. threads - 1. The first exception
// thrown is passed on after every thread has ended. Work that its user stops ends before the
// next range.
template <typename F>
void ParallelFor(unsigned threads, std::size_t count, std::size_t grain, F&& body) {
  grain = std::max<std::size_t>(grain, 1);
  const std::size_t pieces = (count + grain - 1) / grain;
  const unsigned used = static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), pieces));
  if (used <= 1 || TThreadPool::InWork()) {
    for (std::size_t begin = 0; begin < count; begin += grain) {
      CancelPoint();
      body(begin, std::min(count, begin + grain), 0u);
    }
    return;
  }
  TWorkState* const caller = CurrentWork();
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  const std::function<void(unsigned)> work = [&](unsigned worker) {
    const TWorkScope scope(caller);
    try {
      for (std::size_t piece; (piece = next.fetch_add(1)) < pieces;) {
        CancelPoint();
        const std::size_t begin = piece * grain;
        body(begin, std::min(count, begin + grain), worker);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
      next = pieces;
    }
  };
  TThreadPool::Shared().Run(used - 1, work);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace skelby
