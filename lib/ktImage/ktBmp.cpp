/*
 * Decodes a BMP held in memory into a TBitmap and encodes a TBitmap as an uncompressed BMP.
 * Reading runs in a fixed order: header, then compression, depth and size, then masks, colour
 * table and pixels, and the later steps rely on what the earlier ones checked. Whatever the
 * decoder refuses is thrown as EInvalidGraphic with the reason. Writing hands a sink the complete
 * head first and then the rows from the bottom up. Loading and saving by file name wrap these two
 * halves.
 */
#include "ktBmp.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ktio/InputFile.h"

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kJpeg = 4;
constexpr std::uint32_t kPng = 5;
constexpr std::uint32_t kAlphaBitFields = 6;

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV4HeaderSize = 108;

[[noreturn]] void Fail(const std::string& reason) { throw EInvalidGraphic(reason); }

std::string Num(std::int64_t v) { return std::to_string(v); }

// Each byte goes through uint8_t because char may be signed: 0xFF would widen to -1 and set all
// the higher bits. There is no bounds check here; callers have made sure of the length.
std::uint16_t U16(std::string_view d, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(d[at]) | (static_cast<std::uint8_t>(d[at + 1]) << 8));
}

std::uint32_t U32(std::string_view d, std::size_t at) {
  return U16(d, at) | (static_cast<std::uint32_t>(U16(d, at + 2)) << 16);
}

std::int32_t I32(std::string_view d, std::size_t at) { return static_cast<std::int32_t>(U32(d, at)); }

// Bytes of one stored row: whole 32-bit words.
std::int64_t Stride(std::int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

enum class THeaderKind { Core, Os2, Windows };

struct THeader {
  THeaderKind kind = THeaderKind::Windows;
  std::uint32_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: top-down rows
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t coloursUsed = 0;
};

THeader ReadHeader(std::string_view d) {
  THeader h;
  h.size = U32(d, 14);
  // The Windows sizes are tested before the OS/2 range because 40, 52 and 56 lie inside 16 to 64
  // as well.
  if (h.size == 12) {
    h.kind = THeaderKind::Core;
  } else if (h.size == 40 || h.size == 52 || h.size == 56 || h.size == 108 || h.size == 124) {
    h.kind = THeaderKind::Windows;
  } else if (h.size >= 16 && h.size <= 64) {
    h.kind = THeaderKind::Os2;
  } else {
    Fail("unsupported header size " + Num(h.size));
  }
  // Past this check the fixed offsets below are inside the data: the shortest OS/2 header, 16
  // bytes, ends at 30, just behind the depth at 28.
  if (d.size() < kFileHeaderSize + std::uint64_t{h.size}) Fail("the bitmap header is truncated");
  if (h.kind == THeaderKind::Core) {
    // A core header has unsigned 16-bit sizes, so its rows are never top-down. It has no
    // compression or colour count either; both keep their defaults of 0.
    h.width = U16(d, 18);
    h.height = U16(d, 20);
    h.bits = U16(d, 24);
    return h;
  }
  // OS/2 2.x headers may stop after any field; the missing ones are 0.
  h.width = I32(d, 18);
  h.height = I32(d, 22);
  h.bits = U16(d, 28);
  // Each limit is where the field ends, less the 14 bytes of the file header: 34 - 14 = 20 here,
  // 50 - 14 = 36 for the colour count.
  if (h.size >= 20) h.compression = U32(d, 30);
  if (h.size >= 36) h.coloursUsed = U32(d, 46);
  return h;
}

TPixelFormat FormatOf(const THeader& h) {
  switch (h.bits) {
    case 1:
      return TPixelFormat::pf1bit;
    case 4:
      return TPixelFormat::pf4bit;
    case 8:
      return TPixelFormat::pf8bit;
    case 24:
      return TPixelFormat::pf24bit;
    case 16:
      if (h.kind != THeaderKind::Core) return TPixelFormat::pf16bit;
      break;
    case 32:
      if (h.kind != THeaderKind::Core) return TPixelFormat::pf32bit;
      break;
    default:
      break;
  }
  Fail("unsupported depth of " + Num(h.bits) + " bits per pixel");
}

// Returns only for a compression the readers below can decode at this depth. The OS/2 test
// precedes the JPEG one because the number 4 means something else there.
void CheckCompression(const THeader& h) {
  const std::uint32_t c = h.compression;
  if (c == kRgb) return;
  // OS/2 2.x numbers 3 and 4 Huffman and RLE24, and has no masks.
  if (h.kind == THeaderKind::Os2 && c > kRle4) Fail("OS/2 compression " + Num(c) + " is not supported");
  if (c == kJpeg || c == kPng) Fail("JPEG or PNG data inside a BMP file is not supported");
  if (c > kAlphaBitFields) Fail("unknown compression " + Num(c));
  // ReadRle chooses its unpacking by depth alone, and SetMasks throws for anything but 16 and 32
  // bits, so mismatched pairs must end here.
  const bool fits = (c == kRle8 && h.bits == 8) || (c == kRle4 && h.bits == 4) ||
                    ((c == kBitFields || c == kAlphaBitFields) && (h.bits == 16 || h.bits == 32));
  if (!fits) Fail("compression " + Num(c) + " does not go with " + Num(h.bits) + " bits per pixel");
  if (h.height < 0 && (c == kRle8 || c == kRle4)) Fail("a top-down image cannot be compressed");
}

// Reads the masks of a bit-field file; returns where the colour table would start.
std::size_t ReadMasks(std::string_view d, const THeader& h, TBitmap& bitmap) {
  std::size_t end = kFileHeaderSize + h.size;
  if (h.compression != kBitFields && h.compression != kAlphaBitFields) return end;
  TChannelMasks m;
  if (h.size == kInfoHeaderSize) {
    // The masks follow the header: three, or four with alpha.
    const std::size_t count = h.compression == kAlphaBitFields ? 4 : 3;
    if (d.size() < end + 4 * count) Fail("the colour masks are truncated");
    m = {U32(d, end), U32(d, end + 4), U32(d, end + 8), count == 4 ? U32(d, end + 12) : 0};
    end += 4 * count;
  } else {
    // Longer headers hold the masks themselves, at 14 + 40 = 54, so the colour table start does
    // not move. The alpha mask ends at 70, which takes a header of 56 bytes.
    m = {U32(d, 54), U32(d, 58), U32(d, 62), h.size >= 56 ? U32(d, 66) : 0};
  }
  bitmap.SetMasks(m);
  return end;
}

void ReadColourTable(std::string_view d, const THeader& h, std::size_t start, std::size_t pixelOffset,
                     TBitmap& bitmap) {
  if (h.coloursUsed > 256) Fail("the colour table has " + Num(h.coloursUsed) + " entries, more than 256");
  const std::size_t entrySize = h.kind == THeaderKind::Core ? 3 : 4;
  const std::size_t declared = h.coloursUsed != 0 ? h.coloursUsed : std::size_t{1} << h.bits;
  // Needs start <= pixelOffset <= d.size(), which ReadBmp checks; otherwise the subtraction would
  // wrap. With 8 bits, no declared count, the table at 54 and the pixels at 118, the 256 entries
  // are cut to (118 - 54) / 4 = 16.
  const std::size_t count = std::min(declared, (pixelOffset - start) / entrySize);
  if (count == 0) Fail("the colour table is missing");
  TPalette palette(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = start + i * entrySize;
    palette[i] = {static_cast<std::uint8_t>(d[at + 2]), static_cast<std::uint8_t>(d[at + 1]),
                  static_cast<std::uint8_t>(d[at]), 0};
  }
  bitmap.SetPalette(std::move(palette));
}

void ReadRows(std::string_view pixels, int bits, bool topDown, TBitmap& bitmap) {
  const std::int32_t width = bitmap.Width();
  const std::int32_t height = bitmap.Height();
  // Five pixels of 24 bits are 120 bits: (120 + 31) / 32 * 4 = 16 bytes, the last one padding.
  const auto stride = static_cast<std::size_t>(Stride(width, bits));
  // Counts whole stored rows, so the last row must have its padding too.
  if (pixels.size() / stride < static_cast<std::size_t>(height)) Fail("the pixel data is truncated");
  for (std::int32_t fileRow = 0; fileRow < height; ++fileRow) {
    const auto* src = reinterpret_cast<const std::uint8_t*>(pixels.data()) + static_cast<std::size_t>(fileRow) * stride;
    std::uint8_t* dest = bitmap.ScanLine(topDown ? fileRow : height - 1 - fileRow);
    if (bits >= 8) {
      // Copies RowBytes(), not the stride: the bitmap's rows have no room for the file's padding.
      std::memcpy(dest, src, static_cast<std::size_t>(bitmap.RowBytes()));
      continue;
    }
    // Packed indices, the leftmost pixel in the highest bits of each byte.
    const int perByte = 8 / bits;
    const auto mask = static_cast<std::uint8_t>((1 << bits) - 1);
    for (std::int32_t x = 0; x < width; ++x) {
      // With 4 bits, x = 2 gives shift 4, the high half of byte 1, and x = 3 gives shift 0, its
      // low half.
      const int shift = 8 - bits * (x % perByte + 1);
      dest[x] = static_cast<std::uint8_t>((src[x / perByte] >> shift) & mask);
    }
  }
}

// RLE8 and RLE4: rows from the bottom, each a series of runs and escapes.
void ReadRle(std::string_view data, int bits, TBitmap& bitmap) {
  const auto* d = reinterpret_cast<const std::uint8_t*>(data.data());
  const std::size_t size = data.size();
  const std::int64_t width = bitmap.Width();
  const std::int64_t height = bitmap.Height();
  std::int64_t x = 0;
  std::int64_t y = 0;  // counted from the bottom row
  std::size_t pos = 0;
  // pos moves only over bytes already asked for here, so it never passes size and the subtraction
  // cannot wrap.
  const auto need = [&](std::size_t n) {
    if (size - pos < n) Fail("the compressed pixel data is truncated");
  };
  // Pixels of a run are set while they lie in the row: some encoders run on into the row's
  // padding. Returns how many of `count` to set, at `out`.
  std::uint8_t* out = nullptr;
  // x advances by the full count even when pixels are cut. In a row of 10, a run of 5 at x = 8
  // sets 2 pixels and leaves x at 13; a further run then sets none until the row ends.
  const auto place = [&](std::int64_t count) -> std::int64_t {
    if (y >= height) Fail("the compressed pixel data goes past the last row");
    const std::int64_t inside = std::clamp<std::int64_t>(width - x, 0, count);
    // x may already lie past the row; the minimum keeps the pointer at most one past its end.
    out = bitmap.ScanLine(static_cast<std::int32_t>(height - 1 - y)) + std::min(x, width);
    x += count;
    return inside;
  };
  for (;;) {
    if (pos == size && y >= height) return;  // every row ended, the end mark left out
    need(2);
    const std::uint8_t count = d[pos];
    const std::uint8_t value = d[pos + 1];
    pos += 2;
    if (count > 0) {
      const std::int64_t inside = place(count);
      // An RLE4 run alternates the two halves of its byte: 5 pixels of 0x3A become 3, 10, 3, 10,
      // 3.
      for (int i = 0; i < inside; ++i) {
        out[i] = bits == 8 ? value : static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 15);
      }
    } else if (value == 0) {  // end of row
      if (y >= height) Fail("the compressed pixel data goes past the last row");
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return;
    } else if (value == 2) {  // move right and up
      need(2);
      // The pixels jumped over are not written and keep the 0 they got when the bitmap was sized.
      x += d[pos];
      y += d[pos + 1];
      pos += 2;
      // Landing exactly on y == height is accepted, since an end mark may follow; place refuses
      // any pixel there.
      if (y > height) Fail("the compressed pixel data moves past the last row");
    } else {  // `value` pixels stored as they are, padded to a 16-bit boundary
      // Five RLE4 pixels take (5 + 1) / 2 = 3 bytes and one of padding, so 4 are consumed.
      const auto bytes = static_cast<std::size_t>(bits == 8 ? value : (value + 1) / 2);
      need(bytes + bytes % 2);
      const std::int64_t inside = place(value);
      for (int i = 0; i < inside; ++i) {
        const std::uint8_t b = d[pos + static_cast<std::size_t>(bits == 8 ? i : i / 2)];
        out[i] = bits == 8 ? b : static_cast<std::uint8_t>(i % 2 == 0 ? b >> 4 : b & 15);
      }
      // Skips all stored bytes, including those of pixels cut at the row's end; otherwise the next
      // pair would be read from the middle of this data.
      pos += bytes + bytes % 2;
    }
  }
}

// Low byte first whatever the machine's own order; bits above the 16th are dropped.
void Put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

TBitmap ReadBmp(std::string_view data) {
  if (data.size() < 2 || data[0] != 'B' || data[1] != 'M') Fail("not a BMP file");
  // 18 bytes cover the file header and the header size, which ReadHeader reads before it can check
  // anything else.
  if (data.size() < kFileHeaderSize + 4) Fail("the file header is truncated");
  const std::uint32_t pixelOffset = U32(data, 10);
  const THeader h = ReadHeader(data);
  // First: JPEG and PNG data declare a depth of 0.
  CheckCompression(h);
  const TPixelFormat format = FormatOf(h);
  // The height is held in 64 bits, so even -2147483648 can be negated.
  const std::int64_t height = h.height < 0 ? -h.height : h.height;
  if (h.width <= 0 || height == 0) Fail("the image size " + Num(h.width) + " x " + Num(h.height) + " is not valid");
  // Must come before the casts to 32 bits further down, which rely on the sides being within the
  // limit.
  if (!TBitmap::SizeFits(format, h.width, height)) {
    Fail("the image of " + Num(h.width) + " x " + Num(height) + " pixels is too large");
  }

  TBitmap bitmap;
  // The format is set before masks and palette, because the bitmap accepts each of them only in
  // the formats it belongs to.
  bitmap.SetPixelFormat(format);
  const std::size_t tableStart = ReadMasks(data, h, bitmap);
  if (pixelOffset < tableStart) Fail("the pixel data offset " + Num(pixelOffset) + " lies inside the headers");
  if (pixelOffset > data.size()) Fail("the pixel data offset " + Num(pixelOffset) + " lies past the end of the file");
  if (IsIndexed(format)) ReadColourTable(data, h, tableStart, pixelOffset, bitmap);
  // Setting the size makes all pixels 0, which ReadRle counts on for those its data skips.
  bitmap.SetWidth(static_cast<std::int32_t>(h.width));
  bitmap.SetHeight(static_cast<std::int32_t>(height));
  const std::string_view pixels = data.substr(pixelOffset);
  if (h.compression == kRle8 || h.compression == kRle4) {
    ReadRle(pixels, h.bits, bitmap);
  } else {
    ReadRows(pixels, h.bits, h.height < 0, bitmap);
  }
  return bitmap;
}

namespace {

// The file header, the information header (with the channel masks where they are not the
// format's own) and the palette, for rows of `stride` bytes.
std::string BmpHead(const TBitmap& bitmap, int bits, std::uint32_t stride) {
  const bool withMasks = bitmap.Masks() != DefaultMasks(bitmap.PixelFormat());
  const std::uint32_t headerSize = withMasks ? kV4HeaderSize : kInfoHeaderSize;
  const auto colours = static_cast<std::uint32_t>(bitmap.Palette().size());
  // Within 32 bits: the pixel bytes are bounded by TBitmap::kMaxPixelBytes.
  const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(bitmap.Height());
  // An 8-bit bitmap with 256 colours has its pixels at 14 + 40 + 4 * 256 = 1078; one with a V4
  // header and no palette at 14 + 108 = 122.
  const std::uint32_t offset = kFileHeaderSize + headerSize + 4 * colours;

  std::string head;
  head.reserve(offset);
  head += "BM";
  Put32(head, offset + imageBytes);
  Put32(head, 0);
  Put32(head, offset);
  Put32(head, headerSize);
  Put32(head, static_cast<std::uint32_t>(bitmap.Width()));
  Put32(head, static_cast<std::uint32_t>(bitmap.Height()));  // positive: rows bottom-up
  Put16(head, 1);
  Put16(head, static_cast<std::uint32_t>(bits));
  Put32(head, withMasks ? kBitFields : kRgb);
  Put32(head, imageBytes);
  Put32(head, 2835);  // 72 dots per inch, in pixels per metre
  Put32(head, 2835);
  // The count is always written out, so a palette shorter than the depth allows is read back at
  // its own length.
  Put32(head, colours);
  Put32(head, 0);
  // Fills the V4 header: 40 bytes so far, 16 of masks, 4 of colour space and 48 zeros make 108.
  if (withMasks) {
    const TChannelMasks& m = bitmap.Masks();
    for (const std::uint32_t v : {m.red, m.green, m.blue, m.alpha}) Put32(head, v);
    Put32(head, 0x73524742);  // colour space "sRGB"
    head.append(48, '\0');    // end points and gamma, unused with sRGB
  }
  for (const TPaletteEntry& e : bitmap.Palette()) {
    head += {static_cast<char>(e.peBlue), static_cast<char>(e.peGreen), static_cast<char>(e.peRed), '\0'};
  }
  return head;
}

// Row `y` as the file holds it, padded to its stride: below 8 bits, several pixels to a byte.
void PackRow(const TBitmap& bitmap, std::int32_t y, int bits, std::string& row) {
  const std::uint8_t* src = bitmap.ScanLine(y);
  if (bits >= 8) {
    // Only the pixel bytes are overwritten; the padding keeps the zeros the caller created the row
    // with.
    std::memcpy(row.data(), src, static_cast<std::size_t>(bitmap.RowBytes()));
    return;
  }
  // The row is reused and the indices are OR-ed in, so what the previous row left must be cleared
  // first.
  std::fill(row.begin(), row.end(), '\0');
  const int perByte = 8 / bits;
  const int mask = (1 << bits) - 1;
  for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
    const int shift = 8 - bits * (x % perByte + 1);
    // The mask keeps an index from spilling into its neighbour: at 4 bits, index 17 is stored as
    // 1.
    row[static_cast<std::size_t>(x / perByte)] |= static_cast<char>((src[x] & mask) << shift);
  }
}

}  // namespace

void WriteBmp(const TBitmap& bitmap, const TChunkSink& sink) {
  if (bitmap.Width() == 0 || bitmap.Height() == 0) throw EInvalidGraphic("an empty image cannot be written as BMP");
  const int bits = BitsPerPixel(bitmap.PixelFormat());
  const auto stride = static_cast<std::uint32_t>(Stride(bitmap.Width(), bits));
  sink(BmpHead(bitmap, bits, stride));
  // The depth test is needed too: a 1-bit bitmap 4 pixels wide has 4 bytes per row in memory and a
  // stride of 4, yet its indices still have to be packed.
  if (bits >= 8 && static_cast<std::uint32_t>(bitmap.RowBytes()) == stride) {
    sink(bitmap.RowsBottomUp());  // rows that need no padding go out in one piece
    return;
  }
  std::string row(stride, '\0');
  for (std::int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    PackRow(bitmap, y, bits, row);
    sink(row);
  }
}

namespace {
// The whole file in one block. No BMP that a bitmap can hold is larger than this.
constexpr std::int64_t kMaxFileBytes = 2 * TBitmap::kMaxPixelBytes;

TPageBuffer ReadFileBlock(const std::string& fileName) {
  TInputFile file(fileName);
  // Checked before the block is allocated, so the file's size alone cannot demand unlimited
  // memory.
  if (file.Size() > static_cast<std::uint64_t>(kMaxFileBytes))
    throw EInvalidGraphic("the file is too large to be a BMP image");
  TPageBuffer block(static_cast<std::size_t>(file.Size()));
  char* const data = reinterpret_cast<char*>(block.Data());
  // A read may deliver less than was asked for, so it is repeated until the block is full. An
  // empty file skips the loop, and ReadBmp then refuses it.
  for (std::size_t done = 0; done < block.Size();) {
    const std::size_t n = file.Read(data + done, block.Size() - done);
    // Without this, a file cut short during reading would keep the loop running for ever.
    if (n == 0) throw EInvalidGraphic("the file became shorter while it was read");
    done += n;
  }
  return block;
}
}  // namespace

void TBitmap::LoadFromFile(const std::string& fileName) {
  try {
    ReadingFile(fileName, [&] {
      // The block outlives the decoding, which only views it. This bitmap is assigned after
      // ReadBmp has returned, so a refused file leaves it as it was.
      const TPageBuffer block = ReadFileBlock(fileName);
      *this = ReadBmp({reinterpret_cast<const char*>(block.Data()), block.Size()});
    });
  } catch (const EInvalidGraphic& e) {
    // Puts the file name before the decoder's reason; exceptions of other types pass through
    // unchanged.
    throw EInvalidGraphic("Cannot load " + fileName + ": " + e.what());
  }
}

void TBitmap::SaveToFile(const std::string& fileName) const {
  // The encoder's pieces go to the file as they are made, so a padded or packed image needs only
  // one extra row in memory.
  WriteFileStreamed(fileName, false, [this](const TChunkSink& sink) { WriteBmp(*this, sink); });
}
