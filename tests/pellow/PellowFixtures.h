#pragma once
// Small images for Pellow's tests, and the pixels of a bitmap as text.

#include <memory>
#include <string>

#include "ktImage/ktImage.h"

namespace pellow_test {

// 4 x 3, indices 20..31 row by row, a 256-entry palette whose entry i is (i, 255 - i, i / 2).
inline TBitmap Source43() {
  TBitmap b = *NewBitmap8(4, 3);
  TPalette palette(256);
  for (int i = 0; i < 256; ++i) {
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i / 2), 0};
  }
  b.SetPalette(palette);
  for (std::int32_t y = 0; y < 3; ++y) {
    for (std::int32_t x = 0; x < 4; ++x) b.ScanLine(y)[x] = static_cast<std::uint8_t>(20 + 4 * y + x);
  }
  return b;
}

// 5 x 2 with pixels in the slots the frame's colours go into: slot 10 (white, as the default
// frame colour) three times, 11 once and 12 twice; a 16-entry palette whose entry i is
// (16 i, 100, 255 - 16 i), but for the white 10.
inline TBitmap UsesFrameSlots() {
  TBitmap b = *NewBitmap8(5, 2);
  TPalette palette(16);
  for (int i = 0; i < 16; ++i) {
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(16 * i), 100,
                                            static_cast<std::uint8_t>(255 - 16 * i), 0};
  }
  palette[10] = {255, 255, 255, 0};
  b.SetPalette(palette);
  const std::uint8_t rows[2][5] = {{10, 11, 12, 13, 10}, {1, 2, 10, 12, 3}};
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) b.ScanLine(y)[x] = rows[y][x];
  }
  return b;
}

// width x 1 at 4 bits per pixel, 16 entries of (7, 7, 7); the last pixel holds `index`, the
// others 0.
inline TBitmap FourBit(std::int32_t width, std::uint8_t index) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf4bit);
  b.SetWidth(width);
  b.SetHeight(1);
  b.SetPalette(TPalette(16, TPaletteEntry{7, 7, 7, 0}));
  b.ScanLine(0)[width - 1] = index;
  return b;
}

// One character per pixel: 'F' frame (10), 'M' major (11), 'm' minor (12), 'S' an index of the
// source 4 x 3 (20..31), '?' anything else.
inline std::string Picture(const TBitmap& b) {
  std::string s;
  for (std::int32_t y = 0; y < b.Height(); ++y) {
    for (std::int32_t x = 0; x < b.Width(); ++x) {
      const int v = b.ScanLine(y)[x];
      s += v == 10 ? 'F' : v == 11 ? 'M' : v == 12 ? 'm' : (v >= 20 && v <= 31) ? 'S' : '?';
    }
    s += '\n';
  }
  return s;
}

// The two worked examples on Source43: frame 2, first mark 1, major marks every 2 of length 1;
// and frame 3 with major marks every 2 of length 2 over minor ones every 1 of length 1.
inline const std::string kMajorEveryTwo =
    "FFFFFFFF\n"
    "FFMFMFFF\n"
    "FMSSSSMF\n"
    "FFSSSSFF\n"
    "FMSSSSMF\n"
    "FFMFMFFF\n"
    "FFFFFFFF\n";
inline const std::string kMajorOverMinor =
    "FFFFFFFFFF\n"
    "FFFMFMFFFF\n"
    "FFFMmMmFFF\n"
    "FMMSSSSMMF\n"
    "FFmSSSSmFF\n"
    "FMMSSSSMMF\n"
    "FFFMmMmFFF\n"
    "FFFMFMFFFF\n"
    "FFFFFFFFFF\n";

}  // namespace pellow_test
