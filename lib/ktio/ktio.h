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
std::string FloatStrWD(long double value, std::int32_t width, std::int32_t decimals);
std::string FloatStr(long double value);

// Character and substring searches.
char FilterChar(bool remove, char c, std::string_view chars);
std::uint32_t CharPosFrom(char c, std::string_view s, std::uint32_t start);
std::uint32_t CharPosBack(char c, std::string_view s, std::uint32_t start);
std::uint32_t CharCount(char c, std::string_view s);
std::uint32_t StrPosFrom(std::string_view s, std::string_view sub, std::uint32_t start);

// String transforms.
std::string FilterChars(bool remove, std::string_view s, std::string_view chars);
std::string ReplaceChars(std::string_view s, char c, std::string_view chars);
std::string CollapseRuns(std::string_view s, char c);
std::string NormalizeSeparators(std::string_view s, std::string_view separators, std::uint32_t& fieldCount);
std::string UpperCaseAscii(std::string_view s);
void UpperCaseAsciiInPlace(char* s, std::size_t n);
std::string PadTo(std::string_view s, char c, std::uint32_t length);
std::string CopyRange(std::string_view s, std::int32_t first, std::int32_t last);

// Splitting.
bool SplitAtChar(std::string_view s, char c, std::string& before, std::string& after);
std::uint32_t SplitByChar(std::string_view s, char c, AString& parts);

// Columns and counts.
std::string ColumnChars(const AString& strings, std::uint32_t col, char fill, bool strict);
std::uint32_t DistinctCharCount(std::string_view s);

// Byte blocks and colours (bitmap work).
void* OffsetPtr(void* p, std::int32_t offset);
const void* OffsetPtr(const void* p, std::int32_t offset);
void FillBytes(void* dest, std::uint8_t value, std::int32_t count);
void CopyBytesAt(const void* src, void* dest, std::int32_t srcOffset, std::int32_t destOffset, std::int32_t count);
void PutByte(void* dest, std::int32_t offset, std::uint8_t value);
std::uint8_t RedOf(std::uint32_t colour);
std::uint8_t GreenOf(std::uint32_t colour);
std::uint8_t BlueOf(std::uint32_t colour);
