#include "ktio/WriteBehind.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// Many buffers of different sizes, some larger than the limit, put faster than a slow sink
// takes them: all arrive, whole and in order, and the taken buffers are refilled cleanly.
TEST(WriteBehind, PassesEveryBufferOnInOrderWhateverTheLimit) {
  for (const std::size_t limit : {std::size_t{1}, std::size_t{100}, std::size_t{1} << 20}) {
    std::string written;
    std::string expected;
    const TChunkSink sink = [&written](std::string_view s) {
      std::this_thread::yield();
      written.append(s);
    };
    TWriteBehind out(sink, limit);
    for (int i = 0; i < 300; ++i) {
      std::string buffer = out.Take();
      buffer.assign(static_cast<std::size_t>(i % 7 == 0 ? 500 : i % 13), static_cast<char>('a' + i % 26));
      expected += buffer;
      out.Put(std::move(buffer));
    }
    out.Finish();
    EXPECT_EQ(written, expected) << "limit " << limit;
  }
}

TEST(WriteBehind, TheSinksFailureReachesTheCallerAndNothingIsPassedOnAfterIt) {
  std::string written;
  const TChunkSink sink = [&written](std::string_view s) {
    if (s == "bad") throw std::runtime_error("disk full");
    written.append(s);
  };
  TWriteBehind out(sink, 1);
  out.Put("one ");
  out.Put("bad");
  bool thrown = false;
  try {
    // Puts go on until one finds the failure; Finish finds it at the latest.
    for (int i = 0; i < 1000; ++i) out.Put("after ");
    out.Finish();
  } catch (const std::runtime_error& e) {
    thrown = true;
    EXPECT_STREQ(e.what(), "disk full");
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(written, "one ");
}

TEST(WriteBehind, LeftWithoutFinishItEndsItsThread) {
  std::string written;
  const TChunkSink sink = [&written](std::string_view s) { written.append(s); };
  {
    TWriteBehind out(sink, 1 << 20);
    out.Put("maybe");
  }
  EXPECT_TRUE(written.empty() || written == "maybe");
}

// The writing thread takes on the work of the thread that made the writer: once that work is
// stopped, the sink's cancel point stops the writing and the maker is told.
TEST(WriteBehind, WritesAsPartOfItsMakersWork) {
  TWorkState state;
  const TWorkScope scope(&state);
  std::string written;
  const TChunkSink sink = [&written](std::string_view s) {
    CancelPoint();
    written.append(s);
  };
  {
    TWriteBehind out(sink, 1);
    out.Put("before ");
    out.Finish();
  }
  state.Cancel();
  TWriteBehind out(sink, 1);
  out.Put("after");
  EXPECT_THROW(out.Finish(), ECancelled);
  EXPECT_EQ(written, "before ");
}

}  // namespace
