/*
 * Implements the bitmap, whose pixels sit in one block with the bottom row first, and the drawing
 * and palette helpers on top of it. Format, width and height together decide the size of that
 * block, so the setters go through Reallocate when a value changes. Pixel access from the helpers
 * goes through ScanLine, which turns a top-down row number into a place in the block. Colours are
 * worked out only in RowToRgb, from the palette or the channel masks, so changing either leaves
 * the stored pixels as they are.
 */
#include "ktImage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "ktio/ktio.h"

int BitsPerPixel(TPixelFormat format) {
  switch (format) {
    case TPixelFormat::pf1bit:
      return 1;
    case TPixelFormat::pf4bit:
      return 4;
    case TPixelFormat::pf8bit:
      return 8;
    case TPixelFormat::pf16bit:
      return 16;
    case TPixelFormat::pf24bit:
      return 24;
    case TPixelFormat::pf32bit:
      return 32;
  }
  // A value outside the enum gives 0, which IsIndexed counts as indexed; PixelSize then yields 1,
  // so SizeFits has no zero divisor.
  return 0;
}

bool IsIndexed(TPixelFormat format) { return BitsPerPixel(format) <= 8; }

namespace {
// Bytes one pixel takes in memory: indexed pixels are unpacked to a byte each.
int PixelSize(TPixelFormat format) { return IsIndexed(format) ? 1 : BitsPerPixel(format) / 8; }

// One channel of a mask, widened or narrowed to 8 bits. Narrow channels repeat their bits
// downwards, so the largest value becomes 255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // Without this test the shift below would be 32, which is undefined for a 32-bit value.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  // The width runs from the lowest to the highest set bit: 0x03E0 gives shift 5 and 5 bits.
  const int bits = 32 - std::countl_zero(mask) - shift;
  const std::uint32_t v = (pixel & mask) >> shift;
  if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
  std::uint32_t widened = 0;
  int filled = 0;
  // The value is repeated until at least 8 bits are filled, then the surplus low bits are dropped.
  // For 5 bits, 16 becomes 1000010000 (528), and 528 >> 2 is 132; 31 becomes 1023 and then 255.
  while (filled < 8) {
    widened = (widened << bits) | v;
    filled += bits;
  }
  return static_cast<std::uint8_t>(widened >> (filled - 8));
}

std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}
}  // namespace

std::uint32_t GetPaletteEntries(const TPalette& palette, std::uint32_t start, std::uint32_t count,
                                TPaletteEntry* entries) {
  // This also keeps the subtraction below from wrapping. With 256 entries, start 250 and count 10,
  // six are copied.
  if (start >= palette.size()) return 0;
  const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(count, palette.size() - start));
  std::copy_n(palette.begin() + start, n, entries);
  return n;
}

TChannelMasks DefaultMasks(TPixelFormat format) {
  if (format == TPixelFormat::pf16bit) return {0x7C00, 0x03E0, 0x001F, 0};
  if (format == TPixelFormat::pf32bit) return {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  return {};
}

bool TBitmap::SizeFits(TPixelFormat format, std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1) return false;
  const std::int64_t limit = kMaxPixelBytes / PixelSize(format);
  // Dividing the limit instead of multiplying the sides avoids overflow for huge inputs. With a
  // bound of 1 << 30 and 32 bits per pixel, the limit is 268435456 pixels, so a width of 16384
  // allows a height up to 16384.
  return width <= limit && height <= limit / width;
}

TBitmap::TBitmap(const TBitmap& other)
    : width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      palette_(other.palette_),
      masks_(other.masks_) {
  // Reallocate sizes the block from format_, which the initialisers have already set.
  Reallocate(width_, height_);
  if (PixelBytes() > 0) std::memcpy(pixels_.Data(), other.pixels_.Data(), PixelBytes());
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  // The copy is built in full before it is moved in, so a failed allocation leaves this bitmap
  // unchanged.
  if (this != &other) *this = TBitmap(other);
  return *this;
}

std::size_t TBitmap::PixelBytes() const {
  return static_cast<std::size_t>(RowBytes()) * static_cast<std::size_t>(height_);
}

std::int32_t TBitmap::RowBytes() const { return width_ * PixelSize(format_); }

// Both checks come before any member changes, so a refused size leaves the current size and pixels
// in place. A side of 0 is accepted and gives an empty block, which lets width and height be set
// one after the other.
void TBitmap::Reallocate(std::int32_t width, std::int32_t height) {
  if (width < 0 || height < 0) throw std::invalid_argument("A bitmap size cannot be negative");
  if (width > 0 && height > 0 && !SizeFits(format_, width, height)) {
    throw std::length_error("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels is too large");
  }
  // The old block is released first, so the two are not held at the same time.
  pixels_ = TPageBuffer();
  width_ = width;
  height_ = height;
  try {
    pixels_ = TPageBuffer(PixelBytes());
  } catch (...) {
    // The old pixels are gone by now; a size of 0 x 0 keeps the dimensions in step with the empty
    // buffer.
    width_ = height_ = 0;
    throw;
  }
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  if (!IsIndexed(format)) {
    palette_.clear();
  } else if (!IsIndexed(format_)) {
    palette_.assign(256, TPaletteEntry{});
  }
  masks_ = DefaultMasks(format);
  // The size was checked for the old format; the new one may need more bytes per pixel.
  const TPixelFormat old = format_;
  // The new format must be in place before Reallocate, because both the size check and the row
  // length read it.
  format_ = format;
  try {
    Reallocate(width_, height_);
  } catch (...) {
    format_ = old;
    throw;
  }
}

void TBitmap::SetWidth(std::int32_t width) {
  // Setting the width it already has keeps the pixels.
  if (width != width_) Reallocate(width, height_);
}

void TBitmap::SetHeight(std::int32_t height) {
  if (height != height_) Reallocate(width_, height);
}

void TBitmap::SetPalette(TPalette palette) {
  if (!IsIndexed(format_)) throw std::invalid_argument("Only an indexed bitmap has a palette");
  if (palette.empty() || palette.size() > 256) throw std::invalid_argument("A palette holds 1 to 256 entries");
  // Stored indices are not checked against the new length, since RowToRgb shows black for those
  // beyond it.
  palette_ = std::move(palette);
}

void TBitmap::SetMasks(const TChannelMasks& masks) {
  if (format_ != TPixelFormat::pf16bit && format_ != TPixelFormat::pf32bit) {
    throw std::invalid_argument("Only 16- and 32-bit bitmaps have channel masks");
  }
  // Call this after SetPixelFormat, which puts the default masks back whenever the format changes.
  masks_ = masks;
}

std::uint8_t* TBitmap::ScanLine(std::int32_t y) {
  return const_cast<std::uint8_t*>(static_cast<const TBitmap*>(this)->ScanLine(y));
}

const std::uint8_t* TBitmap::ScanLine(std::int32_t y) const {
  if (y < 0 || y >= height_ || width_ == 0)
    throw std::out_of_range("Scan line " + std::to_string(y) + " is outside the bitmap");
  // In a bitmap of 3 rows, y = 0 starts two row lengths into the block and y = 2 starts at its
  // beginning.
  return pixels_.Data() + static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(RowBytes());
}

// The view points into the bitmap's own buffer, so it must not be used after a change of size or
// format.
std::string_view TBitmap::RowsBottomUp() const { return {reinterpret_cast<const char*>(pixels_.Data()), PixelBytes()}; }

// The caller provides room for Width() values in `out`. The alpha mask is not consulted: the top
// byte is 0xFF for every pixel.
void TBitmap::RowToRgb(std::int32_t y, std::uint32_t* out) const {
  const std::uint8_t* row = ScanLine(y);
  for (std::int32_t x = 0; x < width_; ++x) {
    switch (format_) {
      case TPixelFormat::pf1bit:
      case TPixelFormat::pf4bit:
      case TPixelFormat::pf8bit: {
        const std::size_t i = row[x];
        out[x] = i < palette_.size() ? Rgb(palette_[i].peRed, palette_[i].peGreen, palette_[i].peBlue) : Rgb(0, 0, 0);
        break;
      }
      case TPixelFormat::pf24bit:
        out[x] = Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        break;
      case TPixelFormat::pf16bit:
      case TPixelFormat::pf32bit: {
        const int size = PixelSize(format_);
        std::uint32_t p = 0;
        // Starting from the highest byte reads the pixel as little-endian on any machine: bytes 00
        // 7C give 0x7C00, which is full red under the default 16-bit masks.
        for (int b = size - 1; b >= 0; --b) p = (p << 8) | row[size * x + b];
        out[x] = Rgb(Channel(p, masks_.red), Channel(p, masks_.green), Channel(p, masks_.blue));
        break;
      }
    }
  }
}

bool operator==(const TBitmap& a, const TBitmap& b) {
  return a.width_ == b.width_ && a.height_ == b.height_ && a.format_ == b.format_ && a.palette_ == b.palette_ &&
         a.masks_ == b.masks_ && a.RowsBottomUp() == b.RowsBottomUp();
}

std::unique_ptr<TBitmap> NewBitmap8(std::int32_t width, std::int32_t height) {
  if (!TBitmap::SizeFits(TPixelFormat::pf8bit, width, height)) return nullptr;
  auto bitmap = std::make_unique<TBitmap>();
  // The format is set while the bitmap is still empty, so this step needs no pixel memory; it also
  // brings in the 256 black palette entries.
  bitmap->SetPixelFormat(TPixelFormat::pf8bit);
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
  return bitmap;
}

void FillBitmap(TBitmap* bitmap, std::uint8_t index) {
  // ScanLine throws on a bitmap of zero width, so empty ones are left out here.
  if (bitmap == nullptr || bitmap->Width() == 0 || bitmap->Height() == 0) return;
  for (std::int32_t y = 0; y < bitmap->Height(); ++y) FillBytes(bitmap->ScanLine(y), index, bitmap->Width());
}

void VertLine(TBitmap* bitmap, TPoint start, std::int32_t count, std::uint8_t index) {
  // The sum is taken in 64 bits because start.y + count may exceed 32; once it is known to be
  // within Height, the loop can use the plain sum.
  if (bitmap == nullptr || start.x < 0 || start.y < 0 || count < 1 ||
      std::int64_t{start.y} + count > bitmap->Height() || start.x >= bitmap->Width()) {
    return;
  }
  for (std::int32_t y = start.y; y < start.y + count; ++y) PutByte(bitmap->ScanLine(y), start.x, index);
}

void HorzLine(TBitmap* bitmap, TPoint start, std::int32_t count, std::uint8_t index) {
  if (bitmap == nullptr || start.x < 0 || start.y < 0 || count < 1 || start.y >= bitmap->Height() ||
      std::int64_t{start.x} + count > bitmap->Width()) {
    return;
  }
  // The x coordinate serves as a byte offset, which matches bitmaps that hold one byte per pixel.
  FillBytes(OffsetPtr(bitmap->ScanLine(start.y), start.x), index, count);
}

void CopyBlock(const TBitmap* source, TRect rect, TPoint offset, TBitmap* dest) {
  if (source == nullptr || dest == nullptr) return;
  // 64-bit sums: the rectangle and the offset come from callers' arithmetic and may be extreme.
  const std::int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
  // The offset is a shift added to the source position, not the target corner: left 10 with dx -4
  // lands at column 6.
  const std::int64_t dx = offset.x, dy = offset.y;
  if (left > right || top > bottom || left < 0 || top < 0 || left + dx < 0 || top + dy < 0 ||
      right + 1 > source->Width() || bottom + 1 > source->Height() || right + dx + 1 > dest->Width() ||
      bottom + dy + 1 > dest->Height()) {
    return;
  }
  // Both edges are inclusive, so left 2 and right 5 make 4 bytes per row.
  const auto count = static_cast<std::int32_t>(right - left + 1);
  for (std::int64_t y = top; y <= bottom; ++y) {
    CopyBytesAt(source->ScanLine(static_cast<std::int32_t>(y)), dest->ScanLine(static_cast<std::int32_t>(y + dy)),
                rect.left, static_cast<std::int32_t>(left + dx), count);
  }
}

void SetPalColour(PalRecord& record, std::uint8_t slot, std::uint32_t colour) {
  record.palPalEntry[slot] = {RedOf(colour), GreenOf(colour), BlueOf(colour), 1};
}

// Fills in the record's own header fields and returns a copy of its entries, so colours set in the
// record afterwards do not reach the returned palette.
TPalette CreatePalette256(PalRecord& record) {
  record.palVersion = 0x300;
  record.palNumEntries = 256;
  return TPalette(record.palPalEntry.begin(), record.palPalEntry.end());
}

void PaletteSwatch(TBitmap& bitmap) {
  bitmap.SetWidth(16);
  bitmap.SetHeight(16);
  bitmap.SetPixelFormat(TPixelFormat::pf8bit);
  for (std::int32_t y = 0; y < 16; ++y) {
    std::uint8_t* row = bitmap.ScanLine(y);
    // Each cell holds its own index, 16 per row: row 2, column 5 gets 37. All 256 pixels are
    // written, so nothing of an earlier picture remains.
    for (std::int32_t x = 0; x < 16; ++x) PutByte(row, x, static_cast<std::uint8_t>(16 * y + x));
  }
}
