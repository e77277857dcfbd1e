#pragma once
// Writing behind the work: buffers passed on to a sink by a thread of its own, in the order
// they were given, while the caller fills the next ones. The sink is called on that thread
// only, one buffer at a time, so it needs no locking of its own; it runs as part of the work
// of the thread that made the writer, so that stopping that work stops the writing too.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ktio/Cancel.h"
#include "ktio/HugePage.h"
#include "ktio/OutputFile.h"

// TBytes: std::string, or THugeText for buffers of huge pages.
template <typename TBytes>
class TWriteBehindOf {
 public:
  // At most `limit` bytes wait to be passed on at once (and always one buffer, however large).
  TWriteBehindOf(const TChunkSink& sink, std::size_t limit);
  // Without Finish (on the way out of a failure), drops what has not been passed on yet.
  ~TWriteBehindOf();
  TWriteBehindOf(const TWriteBehindOf&) = delete;
  TWriteBehindOf& operator=(const TWriteBehindOf&) = delete;

  // A buffer to fill: one already passed on where there is one, so that its room is reused.
  // What it holds is left over from then; clear or overwrite it.
  TBytes Take();
  // Queues `bytes` behind those given before, waiting while the limit has no room for them.
  // Once the sink has failed, throws what it threw.
  void Put(TBytes bytes);
  // Waits until every buffer has been passed on; throws what the sink threw, if it failed.
  void Finish();

 private:
  void Run();

  const TChunkSink& sink_;
  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable ready_;  // a buffer queued, or the end
  std::condition_variable room_;   // a buffer passed on
  std::deque<TBytes> queue_;
  std::size_t queued_ = 0;  // bytes in queue_ and in the sink
  std::vector<TBytes> free_;
  bool closing_ = false;
  bool abandoned_ = false;
  std::exception_ptr failure_;
  TWorkState* const work_;  // of the thread that made the writer
  std::thread thread_;      // last: it starts on the members above
};

using TWriteBehind = TWriteBehindOf<std::string>;
