#pragma once
// The two rules by which typed or read numbers are understood, shared by every tool.

#include <cstdint>
#include <optional>
#include <string_view>

// Whole numbers: leading blanks, an optional sign, then decimal digits or hexadecimal digits
// after "$", "x", "X", "0x" or "0X"; nothing after the digits; the value must fit in a signed
// 64-bit number. Empty text, no digits or anything else: no value.
std::optional<std::int64_t> TextToInt64(std::string_view text);

// The same rule, keeping the low 32 bits as an unsigned number (what the windows use).
std::optional<std::uint32_t> TextToUInt32Low(std::string_view text);

// The same rule for a value stored in 32 bits: one from -2^31 to 2^32 - 1 gives its 32 bits
// (-1 gives 4294967295); any other value is no number, so that it is refused rather than cut.
std::optional<std::uint32_t> TextToDWord(std::string_view text);

// Real numbers: an optional sign, decimal digits with "." as the decimal point (digits on at
// least one side), an optional exponent "e"/"E" with optional sign and digits. Leading and
// trailing blanks are allowed; nothing else. Independent of the locale.
std::optional<long double> TextToReal(std::string_view text);
