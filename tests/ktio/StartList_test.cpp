#include "ktio/StartList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Positions past 4 GB, a jump over several 4 GB at once, and equal neighbours (empty lines), each
// read back and searched as a plain list of 64-bit values would be.
TEST(TStartList, ReadsAndSearchesAsAListOf64BitValues) {
  constexpr std::uint64_t k4G = std::uint64_t{1} << 32;
  const std::vector<std::uint64_t> values = {0, 0, 7, k4G - 1, k4G, k4G, k4G + 5, 3 * k4G + 2, 3 * k4G + 2, 5 * k4G};
  TStartList list;
  EXPECT_TRUE(list.empty());
  for (const std::uint64_t v : values) list.push_back(v);
  ASSERT_EQ(list.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(list[i], values[i]) << i;
  for (const std::uint64_t probe : {std::uint64_t{0}, std::uint64_t{3}, k4G - 1, k4G, k4G + 4, 2 * k4G, 3 * k4G + 2,
                                    4 * k4G + 9, 5 * k4G, 9 * k4G}) {
    const auto expected =
        static_cast<std::size_t>(std::upper_bound(values.begin(), values.end(), probe) - values.begin());
    EXPECT_EQ(list.UpperBound(probe), expected) << probe;
  }
  // Cut back to before, at and after a change of the high bits, then grown again.
  for (const std::size_t count : {std::size_t{9}, std::size_t{7}, std::size_t{5}, std::size_t{3}, std::size_t{0}}) {
    list.Truncate(count);
    ASSERT_EQ(list.size(), count);
    EXPECT_EQ(list.UpperBound(9 * k4G), count);
    list.push_back(count == 0 ? 0 : list[count - 1]);
    EXPECT_EQ(list[count], count == 0 ? 0 : values[count - 1]) << count;
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(list[i], values[i]) << count << " " << i;
    list.Truncate(count);
  }
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.UpperBound(0), 0u);
}

}  // namespace
