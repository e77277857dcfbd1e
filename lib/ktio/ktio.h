#pragma once
// Text, number and byte helpers shared by every tool. Strings are byte strings; string
// positions count from 1 and 0 means "not found".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using AString = std::vector<std::string>;
using AAString = std::vector<AString>;
using AByte = std::vector<std::uint8_t>;
using ADWord = std::vector<std::uint32_t>;
using AADWord = std::vector<ADWord>;
using AExt = std::vector<long double>;
using AAExt = std::vector<AExt>;
using ASingle = std::vector<float>;

// Numbers to text.
std::string IntStr(std::uint32_t value);
// Fixed point with exactly `decimals` decimals ("." always), "-" for negatives, right-aligned in
// `width` by blanks (never cut); rounded at 17 significant digits, then half-up at the last
// decimal; non-finite values give "Nan", "+Inf", "-Inf".
std::string FloatStrWD(long double value, std::int32_t width, std::int32_t decimals);
std::string FloatStr(long double value);  // FloatStrWD(value, 10, 9)

// Character and substring searches: positions from 1, 0 when not found; a start of 0 counts as 1.
// c when its presence in `chars` (first 255 characters) differs from `remove`, else '\0'.
char FilterChar(bool remove, char c, std::string_view chars);
std::uint32_t CharPosFrom(char c, std::string_view s, std::uint32_t start);  // first c at or after start
std::uint32_t CharPosBack(char c, std::string_view s, std::uint32_t start);  // last c at or before start
std::uint32_t CharCount(char c, std::string_view s);
// First occurrence of `sub` starting at or after `start`; 0 when s or sub is empty.
std::uint32_t StrPosFrom(std::string_view s, std::string_view sub, std::uint32_t start);

// String transforms; each returns a new string.
// The characters kept by FilterChar, in order; a '\0' in s is always dropped.
std::string FilterChars(bool remove, std::string_view s, std::string_view chars);
std::string ReplaceChars(std::string_view s, char c, std::string_view chars);  // each of chars becomes c
std::string CollapseRuns(std::string_view s, char c);                          // runs of c become one c
// Every separator becomes the first one, runs collapse, one at either end goes; fieldCount is the
// number of words (0 for an empty result). `separators` must not be empty.
std::string NormalizeSeparators(std::string_view s, std::string_view separators, std::uint32_t& fieldCount);
std::string UpperCaseAscii(std::string_view s);  // a-z only; other bytes unchanged
void UpperCaseAsciiInPlace(char* s, std::size_t n);
// s followed by c up to `length`; an empty s stays empty, a longer one unchanged.
std::string PadTo(std::string_view s, char c, std::uint32_t length);
// Characters first..last (from 1, both included), cut at the end; a first below 1 counts as 1
// with the count unchanged; empty when last < first or first lies beyond the end.
std::string CopyRange(std::string_view s, std::int32_t first, std::int32_t last);

// Splitting.
// Around the first c: true with the two sides; false with both emptied when there is no c.
bool SplitAtChar(std::string_view s, char c, std::string& before, std::string& after);
// The fields between the c's, empty ones included, into `parts`; returns their count. An empty
// s returns 0 and leaves `parts` as it was.
std::uint32_t SplitByChar(std::string_view s, char c, AString& parts);

// Columns and counts.
// Character `col` (from 1) of each string, `fill` for a string too short; empty for col 0, an
// empty list, or with `strict` when no string reaches col.
std::string ColumnChars(const AString& strings, std::uint32_t col, char fill, bool strict);
std::uint32_t DistinctCharCount(std::string_view s);  // distinct byte values

// Byte blocks and colours (bitmap work). Counts below 1 do nothing; ranges must not overlap.
void* OffsetPtr(void* p, std::int32_t offset);
const void* OffsetPtr(const void* p, std::int32_t offset);
void FillBytes(void* dest, std::uint8_t value, std::int32_t count);
void CopyBytesAt(const void* src, void* dest, std::int32_t srcOffset, std::int32_t destOffset, std::int32_t count);
void PutByte(void* dest, std::int32_t offset, std::uint8_t value);
// The channels of a colour value that holds red, green and blue in its three low bytes.
std::uint8_t RedOf(std::uint32_t colour);
std::uint8_t GreenOf(std::uint32_t colour);
std::uint8_t BlueOf(std::uint32_t colour);
