/*
 * Checks how text becomes numbers: a strict rule for 64-bit whole numbers, two ways to bring such
 * a number down to 32 bits, and a separate rule for reals. Text that breaks a rule gives an empty
 * optional, which keeps a failure apart from a valid 0.
 */
#include "ktio/numtext.h"

#include <gtest/gtest.h>

// Leading spaces, then one sign, then an optional hexadecimal prefix ($, x or 0x, in either case)
// may precede the digits, so "-$10" is -16. Nothing may follow them, not even a space, and a tab
// is not accepted as a leading space. Values outside the signed 64-bit range are refused, not
// wrapped.
TEST(TextToInt64, TheWholeNumberRule) {
  struct Row {
    const char* text;
    std::optional<std::int64_t> value;
  };
  const Row rows[] = {
      {"25", 25},
      {" 25", 25},
      {"   -7", -7},
      {"+7", 7},
      {"$19", 25},
      {"x19", 25},
      {"X1f", 31},
      {"0x19", 25},
      {"0X19", 25},
      {"-$10", -16},
      {"007", 7},
      {"0", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"$7FFFFFFFFFFFFFFF", INT64_MAX},
      {"9223372036854775808", std::nullopt},
      {"$8000000000000000", std::nullopt},
      {"25 ", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"1.5", std::nullopt},
      {"a", std::nullopt},
      {"\t25", std::nullopt},
      {"- 5", std::nullopt},
      {"$g", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(TextToInt64(r.text), r.value) << '"' << r.text << '"';
}

// The number is read as 64 bits and its upper half dropped: 4294967297 is 2^32 + 1 and leaves 1.
TEST(TextToUInt32Low, KeepsTheLowBits) {
  EXPECT_EQ(TextToUInt32Low("-1"), 4294967295u);
  EXPECT_EQ(TextToUInt32Low("4294967296"), 0u);
  EXPECT_EQ(TextToUInt32Low("4294967297"), 1u);
  EXPECT_EQ(TextToUInt32Low("oops"), std::nullopt);
}

// The accepted range runs from -2^31 to 2^32 - 1, negative values being taken as their 32-bit
// pattern. 4294967301 is refused here, where keeping the low bits would give 5.
TEST(TextToDWord, TakesOnlyValuesThatFit32Bits) {
  const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> rows = {
      {"4294967295", 4294967295u},
      {"-1", 4294967295u},
      {"-2147483648", 2147483648u},
      {"$FFFFFFFF", 4294967295u},
      {" +7", 7u},
      {"4294967296", std::nullopt},
      {"4294967301", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$100000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"x", std::nullopt}};
  for (const auto& [text, value] : rows) EXPECT_EQ(TextToDWord(text), value) << '"' << text << '"';
}

// Unlike whole numbers, reals may have spaces on both sides. Infinity, NaN and hexadecimal, which
// the C library's strtold accepts, are refused. Results are compared exactly, so "1.5E-2" must
// give the very long double that 0.015L is.
TEST(TextToReal, DecimalPointSignExponent) {
  struct Row {
    const char* text;
    std::optional<long double> value;
  };
  const Row rows[] = {
      {"0.5", 0.5L},          {"-2.25", -2.25L},     {"+3", 3.0L},          {"1e3", 1000.0L},     {"1.5E-2", 0.015L},
      {".5", 0.5L},           {"5.", 5.0L},          {" 7 ", 7.0L},         {"", std::nullopt},   {"1,5", std::nullopt},
      {"abc", std::nullopt},  {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e", std::nullopt}, {"--1", std::nullopt},
      {"0x10", std::nullopt}, {"1 2", std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(TextToReal(r.text), r.value) << '"' << r.text << '"';
}
