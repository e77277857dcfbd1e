#pragma once
// BMP files assembled byte by byte, so that the reader is checked on files our writer did not make.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TBmpLayout {
  std::uint32_t headerSize = 40;  // 12: core header; 16..64 other than 40, 52, 56: OS/2 2.x
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t bits = 8;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint32_t> masks;                  // after a 40-byte header, else inside the header
  std::vector<std::array<std::uint8_t, 3>> palette;  // red, green, blue
  std::string pixels;                                // as stored in the file
  std::optional<std::uint32_t> offset;               // the pixel data offset, when not the natural one
};

inline void PutLE(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string MakeBmp(const TBmpLayout& layout) {
  std::string header;
  PutLE(header, layout.headerSize, 4);
  if (layout.headerSize == 12) {
    PutLE(header, static_cast<std::uint32_t>(layout.width), 2);
    PutLE(header, static_cast<std::uint32_t>(layout.height), 2);
    PutLE(header, 1, 2);
    PutLE(header, layout.bits, 2);
  } else {
    PutLE(header, static_cast<std::uint32_t>(layout.width), 4);
    PutLE(header, static_cast<std::uint32_t>(layout.height), 4);
    PutLE(header, 1, 2);
    PutLE(header, layout.bits, 2);
    PutLE(header, layout.compression, 4);
    PutLE(header, static_cast<std::uint32_t>(layout.pixels.size()), 4);
    PutLE(header, 2835, 4);
    PutLE(header, 2835, 4);
    PutLE(header, layout.coloursUsed, 4);
    PutLE(header, 0, 4);
    if (layout.headerSize > 40) {
      for (const std::uint32_t m : layout.masks) PutLE(header, m, 4);
    }
    header.resize(layout.headerSize, '\0');
    if (layout.headerSize == 40) {
      for (const std::uint32_t m : layout.masks) PutLE(header, m, 4);
    }
  }
  for (const auto& c : layout.palette) {
    header += {static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0])};
    if (layout.headerSize != 12) header.push_back('\0');
  }
  const std::uint32_t offset = layout.offset.value_or(static_cast<std::uint32_t>(14 + header.size()));
  std::string file = "BM";
  PutLE(file, static_cast<std::uint32_t>(14 + header.size() + layout.pixels.size()), 4);
  PutLE(file, 0, 4);
  PutLE(file, offset, 4);
  return file + header + layout.pixels;
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}
