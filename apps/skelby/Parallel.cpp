/*
 * Hands one callable to a caller and a set of waiting threads. Run publishes the work under lock_,
 * raises round_ and wakes the threads; Serve compares round_ with the last round it saw, so a
 * stray wake-up does not run the work twice. The last helper to finish wakes the caller.
 */
#include "Parallel.h"

namespace skelby {

namespace {

thread_local bool tInWork = false;

// Marks this thread as running a call's work while it lives.
class TInWork {
 public:
  TInWork() { tInWork = true; }
  ~TInWork() { tInWork = false; }
  TInWork(const TInWork&) = delete;
  TInWork& operator=(const TInWork&) = delete;
};

}  // namespace

bool TThreadPool::InWork() { return tInWork; }

TThreadPool& TThreadPool::Shared() {
  static TThreadPool pool;
  return pool;
}

TThreadPool::~TThreadPool() {
  {
    const std::lock_guard<std::mutex> lock(lock_);
    stopping_ = true;
  }
  start_.notify_all();
  for (auto& t : threads_) t.join();
}

void TThreadPool::Run(unsigned helpers, const std::function<void(unsigned)>& work) {
  const std::lock_guard<std::mutex> call(callLock_);
  {
    const std::lock_guard<std::mutex> lock(lock_);
    while (threads_.size() < helpers) {
      const auto worker = static_cast<unsigned>(threads_.size() + 1);
      threads_.emplace_back([this, worker] { Serve(worker); });
    }
    work_ = &work;
    helpers_ = helpers;
    pending_ = helpers;
    ++round_;
  }
  start_.notify_all();
  {
    const TInWork mark;
    work(0);
  }
  std::unique_lock<std::mutex> lock(lock_);
  // The threads hold only a pointer to the caller's `work`, so returning earlier would leave them
  // running a dead object.
  done_.wait(lock, [this] { return pending_ == 0; });
  work_ = nullptr;
}

void TThreadPool::Serve(unsigned worker) {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(lock_);
  for (;;) {
    start_.wait(lock, [&] { return stopping_ || round_ != seen; });
    if (stopping_) return;
    seen = round_;
    // Workers above helpers_ are not counted in pending_: with 7 threads and 3 helpers, workers 4
    // to 7 wait again.
    if (worker > helpers_) continue;
    const std::function<void(unsigned)>& work = *work_;
    lock.unlock();
    {
      const TInWork mark;
      work(worker);
    }
    lock.lock();
    if (--pending_ == 0) done_.notify_one();
  }
}

}  // namespace skelby
