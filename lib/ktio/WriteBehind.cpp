/*
 * Hands filled buffers to a sink on a second thread. Put queues a buffer; Run takes it out under
 * the mutex, calls the sink with the mutex released, then leaves the buffer for Take to reuse.
 * Finish or the destructor ends the thread.
 */
#include "WriteBehind.h"

template <typename TBytes>
TWriteBehindOf<TBytes>::TWriteBehindOf(const TChunkSink& sink, std::size_t limit)
    : sink_(sink), limit_(limit), work_(CurrentWork()), thread_([this] { Run(); }) {}

template <typename TBytes>
TWriteBehindOf<TBytes>::~TWriteBehindOf() {
  // After Finish the thread is already joined.
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    abandoned_ = true;
  }
  ready_.notify_one();
  thread_.join();
}

template <typename TBytes>
TBytes TWriteBehindOf<TBytes>::Take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (free_.empty()) return {};
  TBytes bytes = std::move(free_.back());
  free_.pop_back();
  return bytes;
}

template <typename TBytes>
void TWriteBehindOf<TBytes>::Put(TBytes bytes) {
  std::unique_lock<std::mutex> lock(mutex_);
  // With a limit of 100 and 60 queued, 50 more bytes wait; a buffer over the limit enters once
  // queued_ is 0.
  room_.wait(lock, [&] { return failure_ || queued_ == 0 || queued_ + bytes.size() <= limit_; });
  if (failure_) std::rethrow_exception(failure_);
  queued_ += bytes.size();
  queue_.push_back(std::move(bytes));
  lock.unlock();
  ready_.notify_one();
}

template <typename TBytes>
void TWriteBehindOf<TBytes>::Finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  ready_.notify_one();
  thread_.join();
  // Needs no lock, as the join ended the thread that sets it.
  if (failure_) std::rethrow_exception(failure_);
}

template <typename TBytes>
void TWriteBehindOf<TBytes>::Run() {
  const TWorkScope scope(work_);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ready_.wait(lock, [&] { return !queue_.empty() || closing_; });
    // Finish lets the queue drain first; abandoned_ drops the rest.
    if (queue_.empty() || abandoned_) return;
    TBytes bytes = std::move(queue_.front());
    queue_.pop_front();
    const bool failed = failure_ != nullptr;
    lock.unlock();
    // After a failure, later buffers are only recycled.
    if (!failed) {
      try {
        sink_(bytes);
      } catch (...) {
        lock.lock();
        failure_ = std::current_exception();
        lock.unlock();
      }
    }
    lock.lock();
    // Subtracted only now, so the limit also covers the buffer in the sink.
    queued_ -= bytes.size();
    free_.push_back(std::move(bytes));
    room_.notify_all();
  }
}

template class TWriteBehindOf<std::string>;
template class TWriteBehindOf<THugeText>;
