#include "ktio/HugePage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Small blocks from the heap; from half a huge page on (unless the sanitizer wants every block
// from the heap), zeroed blocks on huge pages, each with all of the whole huge pages that hold
// it as room, apart from each other, and given back whole.
TEST(AllocateHuge, MapsLargeBlocksOnWholeAlignedHugePages) {
  for (const std::size_t bytes :
       {std::size_t{1}, kLeastHugeBlock - 1, kLeastHugeBlock, kHugePage, kHugePage + 1, 3 * kHugePage + 12345}) {
    const std::size_t room = HugeBlockBytes(bytes);
    ASSERT_GE(room, bytes);
    char* const a = static_cast<char*>(AllocateHuge(bytes));
    char* const b = static_cast<char*>(AllocateHuge(bytes));
    if (MappedOnItsOwn(bytes)) {
      EXPECT_GE(bytes, kLeastHugeBlock);
      EXPECT_EQ(room % kHugePage, 0u) << bytes;
      EXPECT_LT(room - bytes, kHugePage) << bytes;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % kHugePage, 0u) << bytes;
      EXPECT_EQ(a[0], 0);
      EXPECT_EQ(a[room - 1], 0);
    } else {
      EXPECT_EQ(room, bytes);
    }
    std::memset(a, 'a', room);
    std::memset(b, 'b', room);
    EXPECT_EQ(a[0], 'a');
    EXPECT_EQ(a[room - 1], 'a');
    EXPECT_EQ(b[room - 1], 'b');
    FreeHuge(a, bytes);
    FreeHuge(b, bytes);
  }
  // Through the allocator, as the buffers use it.
  THugeText text(5 * kHugePage, 't');
  text += "end";
  EXPECT_EQ(text.substr(text.size() - 4), "tend");
}

}  // namespace
