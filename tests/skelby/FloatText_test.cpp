#include "FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "HugePages.h"
#include "ktio/ktio.h"

using namespace skelby;

namespace {

std::string Fast(float v) {
  char text[11];
  if (!FloatText11(v, text)) return "refused";
  return std::string(text, 11);
}

// Compares the fast text with FloatStr for each value; returns how many differ.
int Mismatches(const std::vector<float>& values) {
  int bad = 0;
  for (float v : values) {
    if (Fast(v) != FloatStr(v)) {
      if (++bad <= 5) ADD_FAILURE() << "value " << std::hexfloat << v << ": " << Fast(v) << " against " << FloatStr(v);
    }
  }
  return bad;
}

}  // namespace

TEST(FloatText11, ExamplesOfTheReport) {
  EXPECT_EQ(Fast(0), "0.000000000");
  EXPECT_EQ(Fast(1), "1.000000000");
  EXPECT_EQ(Fast(0.75f), "0.750000000");
  EXPECT_EQ(Fast(3.0f / 25), "0.119999997");
  EXPECT_EQ(Fast(2.0f / 3), "0.666666687");
  EXPECT_EQ(Fast(1.0f / 1024), "0.000976563");  // a half at the tenth decimal goes up
}

TEST(FloatText11, RefusesWhatIsNotFromZeroToOne) {
  for (float v : {-0.5f, -0.0f, std::nextafter(1.0f, 2.0f), 2.5f, std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(Fast(v), "refused") << v;
  }
}

TEST(FloatText11, EqualsFloatStrOnEdgesAndOnTheValuesOfReports) {
  std::vector<float> values;
  // Every power of two down to the smallest subnormal: ties at the 17th digit among them.
  for (int e = 0; e >= -149; --e) values.push_back(std::ldexp(1.0f, e));
  // Around 1e-10 and 5e-10, where the value becomes 0 or rounds to 1e-9.
  for (float edge : {1e-10f, 5e-10f, 1e-9f, 5e-9f, 1.0f}) {
    float v = edge;
    for (int i = 0; i < 200; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 400 && v <= 1; ++i, v = std::nextafter(v, 2.0f)) values.push_back(v);
  }
  // The quotients that windows and averages give.
  for (int n = 1; n <= 400; ++n) {
    for (int k = 0; k <= 4 * n; ++k) values.push_back(static_cast<float>(k) * 0.25f / static_cast<float>(n));
  }
  EXPECT_EQ(Mismatches(values), 0);
}

TEST(FloatText11, EqualsFloatStrNextToEveryKindOfHalfway) {
  // The floats next to (d + 0.5) / 10^9, where rounding at the ninth decimal is closest to a
  // tie: all d below 100000 (the smallest values, most digits) and random d above.
  std::vector<float> values;
  std::mt19937_64 random(7);
  for (std::uint64_t i = 0; i < 300000; ++i) {
    const std::uint64_t d = i < 100000 ? i : random() % 1000000000u;
    const float near = static_cast<float>((static_cast<double>(d) + 0.5) / 1e9);
    values.push_back(std::nextafter(near, 0.0f));
    values.push_back(near);
    values.push_back(std::nextafter(near, 2.0f));
  }
  EXPECT_EQ(Mismatches(values), 0);
}

TEST(FloatText11, EqualsFloatStrOnRandomFloats) {
  std::vector<float> values;
  std::mt19937 random(11);
  const std::uint32_t one = std::bit_cast<std::uint32_t>(1.0f);
  for (int i = 0; i < 1000000; ++i)
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random() % (one + 1))));
  std::uniform_real_distribution<float> uniform(0, 1);
  for (int i = 0; i < 500000; ++i) values.push_back(uniform(random));
  EXPECT_EQ(Mismatches(values), 0);
}

TEST(TFloatTexts, GivesFloatStrWhateverItRemembers) {
  TFloatTexts texts;
  std::mt19937 random(3);
  THugeText got;
  std::string expected;
  // Values that share slots of its memory, repeated, and values it does not take itself.
  std::vector<float> values;
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<float>(random() % 3000) / 2999.0f);
  values.insert(values.end(), {-0.5f, 2.5f, -0.0f, std::numeric_limits<float>::quiet_NaN(), 0.25f, 2.5f, 0.0f});
  // NaNs of every bit pattern a slot could be marked with.
  for (const std::uint32_t bits : {0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFC00000u}) values.push_back(std::bit_cast<float>(bits));
  // Written over a string holding more than will be written, as a buffer used again does.
  got.assign(1000000, 'x');
  TTextOut out(got);
  std::string plain, expectedPlain;
  for (float v : values) {
    texts.PutCell(v, out);
    expected += '\t' + FloatStr(v);
    texts.Put(v, plain);
    expectedPlain += FloatStr(v);
  }
  out.End();
  EXPECT_EQ(std::string_view(got), expected);
  EXPECT_EQ(plain, expectedPlain);
  // The same values as runs of cells, the values it does not take among them.
  THugeText runs(1000000, 'x');
  TTextOut runsOut(runs);
  std::size_t done = 0;
  for (const std::size_t n : {std::size_t{1}, std::size_t{7}, std::size_t{15000}, values.size()}) {
    const std::size_t count = std::min(n, values.size() - done);
    texts.PutCells(values.data() + done, count, runsOut);
    done += count;
  }
  runsOut.End();
  EXPECT_EQ(std::string_view(runs), expected);
}

TEST(TTextOut, AStringUsedAgainGrowsIntoItsRoomWithoutMoving) {
  // A buffer reserved once for a piece of text, cut to a first text and then given a longer
  // one, as the pieces of a report reuse their buffers: the second text stays where the room is.
  THugeText text;
  text.reserve(1000);
  const char* const room = text.data();
  const std::size_t reserved = text.capacity();
  for (const std::size_t length : {std::size_t{300}, std::size_t{301}, std::size_t{700}, reserved}) {
    TTextOut out(text);
    for (std::size_t i = 0; i < length; ++i) out.Append(static_cast<char>('a' + i % 26));
    out.End();
    ASSERT_EQ(text.size(), length);
    EXPECT_EQ(text[length - 1], static_cast<char>('a' + (length - 1) % 26));
    EXPECT_EQ(text.data(), room) << length;
  }
  // Beyond the room it still grows, and keeps what was written.
  TTextOut out(text);
  out.Append(std::string(reserved + 1, 'z'));
  out.End();
  EXPECT_EQ(std::string_view(text), std::string(reserved + 1, 'z'));
}

TEST(ReserveOnHugePages, GivesRoomThatTextOrValuesFillWithoutMoving) {
  // Below half a huge page, a huge page exactly, just over one, and several, each into a buffer
  // used before with less room, and then into the same buffer again. A block mapped on its own
  // starts on a huge page.
  for (const std::size_t bytes :
       {std::size_t{5000}, std::size_t{2} << 20, (std::size_t{2} << 20) + 1, (std::size_t{7} << 20) + 12345}) {
    const bool huge = MappedOnItsOwn(bytes);
    THugeText text(100, 'x');
    ReserveOnHugePages(text, bytes);
    ASSERT_GE(text.capacity(), bytes);
    const char* const room = text.data();
    if (huge) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % kHugePage, 0u) << bytes;
    }
    TTextOut out(text);
    std::memset(out.Room(bytes), 'y', bytes);
    out.Advance(bytes);
    out.End();
    EXPECT_EQ(text.data(), room) << bytes;
    EXPECT_EQ(std::string_view(text), std::string(bytes, 'y')) << bytes;
    // Room enough already: the buffer and what it holds are kept.
    ReserveOnHugePages(text, bytes);
    EXPECT_EQ(text.data(), room) << bytes;
    EXPECT_EQ(text.size(), bytes);
    // Values likewise, filled to the count asked for.
    AHugeSingle values(3, 1.0f);
    const std::size_t count = bytes / sizeof(float) + 1;
    ReserveOnHugePages(values, count);
    ASSERT_GE(values.capacity(), count);
    const float* const valueRoom = values.data();
    if (huge) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(valueRoom) % kHugePage, 0u) << bytes;
    }
    values.assign(count, 0.5f);
    EXPECT_EQ(values.data(), valueRoom) << bytes;
    ReserveOnHugePages(values, count);
    EXPECT_EQ(values, AHugeSingle(count, 0.5f));
  }
}
