#pragma once
// The bitmap object of the framer, and the pixel and palette helpers built on it.
//
// A palette-indexed bitmap (1, 4 or 8 bits per pixel on disk) holds one index byte per pixel
// whatever its depth, so row y is Width bytes of indices. Direct-colour bitmaps hold their
// pixels as the file had them: 16 bits (little-endian words read through channel masks),
// 24 bits (blue, green, red) or 32 bits (four bytes read through channel masks).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PageBuffer.h"

enum class TPixelFormat { pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit };

int BitsPerPixel(TPixelFormat format);
bool IsIndexed(TPixelFormat format);

struct TPaletteEntry {
  std::uint8_t peRed = 0;
  std::uint8_t peGreen = 0;
  std::uint8_t peBlue = 0;
  std::uint8_t peFlags = 0;
  friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// A palette object: 1 to 256 entries.
using TPalette = std::vector<TPaletteEntry>;

// The layout of a logical palette record: version, entry count, 256 entries.
struct PalRecord {
  std::uint16_t palVersion = 0;
  std::uint16_t palNumEntries = 0;
  std::array<TPaletteEntry, 256> palPalEntry{};
};

// Copies up to `count` entries from `start` on into `entries`; returns how many it copied.
std::uint32_t GetPaletteEntries(const TPalette& palette, std::uint32_t start, std::uint32_t count,
                                TPaletteEntry* entries);

// Where each colour sits in a 16- or 32-bit pixel; a zero mask means no such channel.
struct TChannelMasks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  std::uint32_t alpha = 0;
  friend bool operator==(const TChannelMasks&, const TChannelMasks&) = default;
};

// The masks of an uncompressed file: 5-5-5 for 16 bits, 8-8-8 with the top byte unused for 32
// bits; all zero for the other formats.
TChannelMasks DefaultMasks(TPixelFormat format);

struct TPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Right and bottom are inclusive.
struct TRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

class TBitmap {
 public:
  // Upper bound of one bitmap's pixel bytes, so that no input can make us allocate without bound.
  // The fuzzing build sets a lower one, so that every input runs fast.
#ifdef KT_MAX_PIXEL_BYTES
  static constexpr std::int64_t kMaxPixelBytes = KT_MAX_PIXEL_BYTES;
#else
  static constexpr std::int64_t kMaxPixelBytes = std::int64_t{1} << 30;
#endif
  // Whether a bitmap of this format and size may exist: both sides at least 1, pixel bytes
  // within kMaxPixelBytes.
  static bool SizeFits(TPixelFormat format, std::int64_t width, std::int64_t height);

  TBitmap() = default;
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  TBitmap(TBitmap&&) noexcept = default;
  TBitmap& operator=(TBitmap&&) noexcept = default;
  ~TBitmap() = default;

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  TPixelFormat PixelFormat() const { return format_; }

  // A change of format or size does not keep the pixels: they all become 0. Between indexed
  // formats the palette stays; an indexed format reached from a direct one gets 256 black
  // entries. A size beyond SizeFits throws std::length_error, a negative one
  // std::invalid_argument.
  void SetPixelFormat(TPixelFormat format);
  void SetWidth(std::int32_t width);
  void SetHeight(std::int32_t height);

  // Indexed formats only; 1 to 256 entries (std::invalid_argument otherwise).
  const TPalette& Palette() const { return palette_; }
  void SetPalette(TPalette palette);

  // 16- and 32-bit formats only (std::invalid_argument otherwise).
  const TChannelMasks& Masks() const { return masks_; }
  void SetMasks(const TChannelMasks& masks);

  std::int32_t RowBytes() const;
  // Row y, 0 being the top row; std::out_of_range outside the bitmap.
  std::uint8_t* ScanLine(std::int32_t y);
  const std::uint8_t* ScanLine(std::int32_t y) const;

  // All rows in one block, from the bottom row up, each RowBytes() long: the pixel data of an
  // uncompressed file whose rows need no padding.
  std::string_view RowsBottomUp() const;

  // Row y as a display shows it: one 0xFFRRGGBB value per pixel. An index past the end of the
  // palette shows black.
  void RowToRgb(std::int32_t y, std::uint32_t* out) const;

  // BMP files. Failures throw: EInvalidGraphic when the file is not a BMP this reader takes,
  // EInOutError when it cannot be read or written; both name the file and the reason.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;

  friend bool operator==(const TBitmap& a, const TBitmap& b);

 private:
  void Reallocate(std::int32_t width, std::int32_t height);
  std::size_t PixelBytes() const;

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  TPixelFormat format_ = TPixelFormat::pf24bit;
  TPalette palette_;
  TChannelMasks masks_;
  // Rows from the bottom up, as a BMP file stores them.
  TPageBuffer pixels_;
};

// The pixel and palette operations of the framer. A missing bitmap, or a run or block that
// does not lie wholly inside its bitmap, makes them do nothing.
std::unique_ptr<TBitmap> NewBitmap8(std::int32_t width, std::int32_t height);  // none unless both fit
void FillBitmap(TBitmap* bitmap, std::uint8_t index);
void VertLine(TBitmap* bitmap, TPoint start, std::int32_t count, std::uint8_t index);
void HorzLine(TBitmap* bitmap, TPoint start, std::int32_t count, std::uint8_t index);
// source and dest are two different bitmaps.
void CopyBlock(const TBitmap* source, TRect rect, TPoint offset, TBitmap* dest);
void SetPalColour(PalRecord& record, std::uint8_t slot, std::uint32_t colour);
TPalette CreatePalette256(PalRecord& record);
void PaletteSwatch(TBitmap& bitmap);
