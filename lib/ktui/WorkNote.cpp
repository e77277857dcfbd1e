/*
 * Words a finished write for the window: WroteLine joins name and summary, then appends the size,
 * which SizeText gives through Counted below 1024 bytes.
 */
#include "WorkNote.h"

#include <array>
#include <cstdio>
#include <filesystem>

std::string Counted(std::uint64_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string SizeText(std::uint64_t bytes) {
  if (bytes < 1024) return Counted(bytes, "byte");
  constexpr std::array<const char*, 4> kUnits = {"KB", "MB", "GB", "TB"};
  double size = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // The second condition stops at TB, so 2048 TB prints as "2048.0 TB"; 1536 bytes give "1.5 KB".
  while (size >= 1024 && unit + 1 < kUnits.size()) {
    size /= 1024;
    ++unit;
  }
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.1f %s", size, kUnits[unit]);
  return text.data();
}

std::string WroteLine(const std::string& fileName, const std::string& what) {
  std::string line = "Wrote " + fileName + ": " + what;
  // With ec, a failed lookup drops the size instead of throwing.
  std::error_code ec;
  if (fileName != "-" && std::filesystem::is_regular_file(fileName, ec)) {
    const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
    if (!ec) line += ", " + SizeText(size);
  }
  return line;
}
