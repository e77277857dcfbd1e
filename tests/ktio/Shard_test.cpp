#include "ktio/Shard.h"

#include <gtest/gtest.h>

#include <cstdint>

// The pieces of every shard of N follow one another from 0 to the total and differ in size by
// at most one, also where there are more shards than items and where k * total overflows.
TEST(Shard, PiecesCoverTheTotalInOrderAndNearlyEqual) {
  const std::uint64_t big = ~std::uint64_t{0};
  const struct {
    std::uint64_t total;
    std::uint32_t count;
  } cases[] = {{0, 1}, {0, 3}, {1, 1}, {2, 5}, {10, 3}, {10, 10}, {976, 7}, {big, 8}, {big, 4294967295u}, {big - 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " in " + std::to_string(c.count));
    const std::uint64_t least = c.total / c.count;
    // Every shard of a small count; the first three and the last of a large one.
    for (std::uint64_t k = 1; k <= c.count; k = (k == 3 && c.count > 100) ? c.count : k + 1) {
      const TShard shard{static_cast<std::uint32_t>(k), c.count};
      if (k == 1) {
        EXPECT_EQ(shard.Begin(c.total), 0u);
      }
      if (k == c.count) {
        EXPECT_EQ(shard.End(c.total), c.total);
      }
      if (k < c.count) {
        EXPECT_EQ(shard.End(c.total), (TShard{static_cast<std::uint32_t>(k + 1), c.count}.Begin(c.total)));
      }
      const std::uint64_t size = shard.End(c.total) - shard.Begin(c.total);
      EXPECT_TRUE(size == least || size == least + 1) << k << ": " << size;
    }
  }
}
