#include "ktio/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Appending the buffer's own bytes while it moves to make room: what std::string allows, and
// what a set copying one of its records would do.
TEST(TByteBuffer, AppendsItsOwnBytesAcrossAGrowth) {
  TByteBuffer buffer;
  buffer.Append("abc");
  std::string expected = "abc";
  for (int i = 0; i < 20; ++i) {
    const std::string_view own = buffer;
    buffer.Append(own.substr(1));
    expected += expected.substr(1);
    buffer.AppendOwn(0, 2);
    expected += expected.substr(0, 2);
  }
  EXPECT_EQ(std::string_view(buffer), expected);
}

// Room made by Grow keeps what was written before it, a cut drops only the end, and a copy is a
// buffer of its own.
TEST(TByteBuffer, GrowsCutsAndCopies) {
  TByteBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  std::memcpy(buffer.Grow(5), "hello", 5);
  buffer.Reserve(3 << 20);
  std::memcpy(buffer.Grow(6), " world", 6);
  EXPECT_EQ(std::string_view(buffer), "hello world");
  buffer.CutTo(20);
  EXPECT_EQ(buffer.size(), 11u);
  buffer.CutTo(5);
  TByteBuffer copy = buffer;
  copy.Append("!");
  EXPECT_EQ(std::string_view(buffer), "hello");
  EXPECT_EQ(std::string_view(copy), "hello!");
  buffer = std::move(copy);
  EXPECT_EQ(std::string_view(buffer), "hello!");
}

// The huge-page heap maps a buffer whole only from a 2 MB boundary on.
TEST(TByteBuffer, StartsALargeBufferOnAHugePage) {
  TByteBuffer buffer;
  buffer.Reserve((5 << 20) + 1);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % (std::uintptr_t{2} << 20), 0u);
}

}  // namespace
