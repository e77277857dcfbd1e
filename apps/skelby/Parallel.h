#pragma once
// Runs pieces of one job on several threads. Which thread does which piece never changes a
// result: each piece writes only its own outputs.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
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

// Calls body(begin, end, worker) for consecutive ranges of at most `grain` items covering
// 0 .. count - 1, on up to `threads` threads; worker is 0 .. threads - 1. The first exception
// thrown is passed on after every thread has ended. Work that its user stops ends before the
// next range.
template <typename F>
void ParallelFor(unsigned threads, std::size_t count, std::size_t grain, F&& body) {
  grain = std::max<std::size_t>(grain, 1);
  const std::size_t pieces = (count + grain - 1) / grain;
  const unsigned used = static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), pieces));
  if (used <= 1) {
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
  auto work = [&](unsigned worker) {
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
  std::vector<std::thread> pool;
  pool.reserve(used - 1);
  for (unsigned w = 1; w < used; ++w) pool.emplace_back(work, w);
  work(0);
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace skelby
