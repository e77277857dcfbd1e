/*
 * Checks reading and writing of BMP files against bytes assembled by MakeBmp from a TBmpLayout.
 * ReadCases is the shared table: one test reads each case and compares pixels and palette, another
 * writes it and reads it back, a third compares the written bytes with those MakeBmp gives.
 * Refusals are checked by damaging one good file, or by small broken layouts, and comparing the
 * exact message. The last tests go through the disk, in a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include "BmpBytes.h"
#include "TestFiles.h"
#include "ktImage/ktBmp.h"

namespace {

using TRows = std::vector<std::vector<std::uint32_t>>;  // top row first

// Red, green, blue here; MakeBmp turns each entry round to blue, green, red as the file stores it.
const std::vector<std::array<std::uint8_t, 3>> kRgbPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// Entry i is the grey of level i, so n may be at most 256 before the levels repeat.
std::vector<std::array<std::uint8_t, 3>> Greys(int n) {
  std::vector<std::array<std::uint8_t, 3>> p;
  for (int i = 0; i < n; ++i)
    p.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)});
  return p;
}

// Cuts each row at Width(), which leaves any padding out of the comparison.
TRows Indices(const TBitmap& b) {
  TRows rows;
  for (std::int32_t y = 0; y < b.Height(); ++y) rows.emplace_back(b.ScanLine(y), b.ScanLine(y) + b.Width());
  return rows;
}

TRows Colours(const TBitmap& b) {
  TRows rows;
  for (std::int32_t y = 0; y < b.Height(); ++y) {
    rows.emplace_back(static_cast<std::size_t>(b.Width()));
    b.RowToRgb(y, rows.back().data());
  }
  return rows;
}

// 3 x 2, indices 0 1 2 over 2 1 0; rows of 4 bytes with one byte of padding.
TBmpLayout Indexed8(std::uint32_t headerSize) {
  TBmpLayout s;
  s.headerSize = headerSize;
  s.width = 3;
  s.height = 2;
  s.coloursUsed = 3;
  s.palette = kRgbPalette;
  s.pixels = Bytes({2, 1, 0, 0, 0, 1, 2, 0});
  return s;
}

// The message of what `action` throws as E, or "" when it throws nothing.
template <typename E, typename F>
std::string MessageOf(F&& action) {
  // Only E is caught: an exception of another type goes on to the test framework and fails the
  // test, so the type is checked along with the message.
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

// An RLE8 file with the three-colour palette.
std::string Rle8(std::int32_t width, std::int32_t height, std::string pixels) {
  // coloursUsed stays 0, so the three colours are not declared; the table simply ends where the
  // pixels start.
  TBmpLayout s;
  s.width = width;
  s.height = height;
  s.compression = 1;
  s.palette = kRgbPalette;
  s.pixels = std::move(pixels);
  return MakeBmp(s);
}

// One file layout and what ReadBmp must make of it. The rows are expected top first, while the
// pixels in the layout are bottom first unless the height is negative.
struct TReadCase {
  const char* name;
  TBmpLayout layout;
  TPixelFormat format;
  TRows expected;  // indices for indexed formats, else 0xFFRRGGBB
};

std::vector<TReadCase> ReadCases() {
  std::vector<TReadCase> cases;
  const TRows idx8 = {{0, 1, 2}, {2, 1, 0}};
  // The 12- and 16-byte headers end with the depth and carry no colour count. Their three colours
  // follow from the room before the pixels: 9 bytes at 3 each after the 12-byte header, 12 bytes
  // at 4 each after the other.
  for (const std::uint32_t size : {40u, 52u, 56u, 108u, 124u, 64u, 16u, 12u}) {
    cases.push_back({"8-bit", Indexed8(size), TPixelFormat::pf8bit, idx8});
  }
  TBmpLayout topDown = Indexed8(40);
  // A negative height means the top row is stored first, hence the two rows of pixels change
  // places while the expected rows stay.
  topDown.height = -2;
  topDown.pixels = Bytes({0, 1, 2, 0, 2, 1, 0, 0});
  cases.push_back({"8-bit top-down", topDown, TPixelFormat::pf8bit, idx8});

  TBmpLayout one;
  one.width = 10;
  one.height = 2;
  one.bits = 1;
  one.palette = {{0, 0, 0}, {255, 255, 255}};
  // The highest bit is the leftmost pixel. Ten pixels take two bytes, padded to four: 0xAA 0xC0,
  // the top row, gives 1010101011, and 0x00 0x40 sets only the last pixel.
  one.pixels = Bytes({0x00, 0x40, 0, 0, 0xAA, 0xC0, 0, 0});
  cases.push_back(
      {"1-bit", one, TPixelFormat::pf1bit, {{1, 0, 1, 0, 1, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}});

  TBmpLayout four;
  four.width = 3;
  four.height = 2;
  four.bits = 4;
  four.palette = Greys(16);
  // The high half of a byte is the left pixel: 0x1F 0x70 reads 1, 15, 7, and the last half byte is
  // unused.
  four.pixels = Bytes({0x02, 0x30, 0, 0, 0x1F, 0x70, 0, 0});
  cases.push_back({"4-bit", four, TPixelFormat::pf4bit, {{1, 15, 7}, {0, 2, 3}}});

  TBmpLayout rgb24;
  rgb24.width = 2;
  rgb24.height = 2;
  rgb24.bits = 24;
  // Stored blue, green, red: 90, 80, 70 at the start is the bottom left pixel, 0xFF46505A. Each
  // row of 6 bytes has two of padding.
  rgb24.pixels = Bytes({90, 80, 70, 120, 110, 100, 0, 0, 30, 20, 10, 60, 50, 40, 0, 0});
  cases.push_back({"24-bit", rgb24, TPixelFormat::pf24bit, {{0xFF0A141E, 0xFF28323C}, {0xFF46505A, 0xFF646E78}}});

  TBmpLayout rgb555;
  rgb555.width = 2;
  rgb555.height = 1;
  rgb555.bits = 16;
  // 0x7C00 is full red, 31 widened to 255. 0x0001 is blue 1, widened by repeating its bits to (1
  // << 3) | (1 >> 2) = 8.
  rgb555.pixels = Bytes({0x00, 0x7C, 0x01, 0x00});
  cases.push_back({"16-bit 5-5-5", rgb555, TPixelFormat::pf16bit, {{0xFFFF0000, 0xFF000008}}});

  TBmpLayout rgb565 = rgb555;
  rgb565.compression = 3;
  rgb565.masks = {0xF800, 0x07E0, 0x001F};
  // 0x0021 has green 1 and blue 1. Six bits widen to (1 << 2) | (1 >> 4) = 4, five bits to 8,
  // hence 0xFF000408.
  rgb565.pixels = Bytes({0x00, 0xF8, 0x21, 0x00});
  cases.push_back({"16-bit 5-6-5 masks after the header", rgb565, TPixelFormat::pf16bit, {{0xFFFF0000, 0xFF000408}}});
  rgb565.headerSize = 108;
  // The V4 header has a place for a fourth mask, alpha; 0 means there is none.
  rgb565.masks.push_back(0);
  cases.push_back({"16-bit 5-6-5 in a V4 header", rgb565, TPixelFormat::pf16bit, {{0xFFFF0000, 0xFF000408}}});

  TBmpLayout rgb32;
  rgb32.width = 2;
  rgb32.height = 1;
  rgb32.bits = 32;
  // The fourth byte of a pixel, 0x55 in the first, must not show in the colours, which come out
  // with 0xFF on top.
  rgb32.pixels = Bytes({3, 2, 1, 0x55, 30, 20, 10, 0});
  cases.push_back({"32-bit", rgb32, TPixelFormat::pf32bit, {{0xFF010203, 0xFF0A141E}}});
  TBmpLayout rgba = rgb32;
  rgba.headerSize = 124;
  rgba.compression = 3;
  // The same bytes as above with red and blue exchanged: 3, 2, 1 now reads as red 3, green 2, blue
  // 1.
  rgba.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};  // red in the lowest byte
  cases.push_back({"32-bit RGBA in a V5 header", rgba, TPixelFormat::pf32bit, {{0xFF030201, 0xFF1E140A}}});
  rgba.headerSize = 40;
  // Compression 6 puts four masks after a 40-byte header, where 3 puts three.
  rgba.compression = 6;
  cases.push_back({"32-bit with four masks after the header", rgba, TPixelFormat::pf32bit, {{0xFF030201, 0xFF1E140A}}});

  // RLE8, rows from the bottom: runs, an end of row, a literal run with its pad byte, a move
  // right, a move up into the last row, and the end mark.
  TBmpLayout rle8;
  rle8.width = 8;
  rle8.height = 4;
  rle8.compression = 1;
  rle8.palette = Greys(256);
  // 3 x 4 and 5 x 6 fill the bottom row. The next row takes the literal 0x41 to 0x43, moves 2
  // right to column 5 and gets 3 x 7. After the end of that row, 0 2 3 1 moves 3 right and 1 up,
  // into the top row, for 2 x 9. Pixels passed over are expected as 0.
  rle8.pixels = Bytes({3, 4, 5, 6, 0, 0, 0, 3, 0x41, 0x42, 0x43, 0, 0, 2, 2, 0, 3, 7, 0, 0, 0, 2, 3, 1, 2, 9, 0, 1});
  cases.push_back({"RLE8",
                   rle8,
                   TPixelFormat::pf8bit,
                   {{0, 0, 0, 9, 9, 0, 0, 0},
                    {0, 0, 0, 0, 0, 0, 0, 0},
                    {0x41, 0x42, 0x43, 0, 0, 7, 7, 7},
                    {4, 4, 4, 6, 6, 6, 6, 6}}});

  TBmpLayout rle4;
  rle4.width = 6;
  rle4.height = 2;
  rle4.bits = 4;
  rle4.compression = 2;
  rle4.palette = Greys(16);
  // A run alternates the two halves of its byte: 4, 0x12 gives 1 2 1 2. The literal of five pixels
  // takes three bytes and one of padding, its last half byte unused; 1, 0xF0 then adds the 15.
  rle4.pixels = Bytes({4, 0x12, 2, 0x34, 0, 0, 0, 5, 0xAB, 0xCD, 0xE0, 0, 1, 0xF0, 0, 1});
  cases.push_back({"RLE4", rle4, TPixelFormat::pf4bit, {{10, 11, 12, 13, 14, 15}, {1, 2, 1, 2, 3, 4}}});
  return cases;
}

TEST(ReadBmp, ReadsEveryVariant) {
  for (const auto& c : ReadCases()) {
    SCOPED_TRACE(std::string(c.name) + " header " + std::to_string(c.layout.headerSize));
    const TBitmap b = ReadBmp(MakeBmp(c.layout));
    EXPECT_EQ(b.PixelFormat(), c.format);
    EXPECT_EQ(IsIndexed(b.PixelFormat()) ? Indices(b) : Colours(b), c.expected);
    if (IsIndexed(b.PixelFormat())) {
      // Fatal, as the loop below indexes the palette that was read by the size of the expected
      // one.
      ASSERT_EQ(b.Palette().size(), c.layout.palette.size());
      for (std::size_t i = 0; i < c.layout.palette.size(); ++i) {
        EXPECT_EQ(b.Palette()[i],
                  (TPaletteEntry{c.layout.palette[i][0], c.layout.palette[i][1], c.layout.palette[i][2], 0}));
      }
    }
  }
}

TEST(ReadBmp, ColourTableEndsWhereThePixelsStart) {
  // 256 colours declared, room for two before the pixel data.
  TBmpLayout s = Indexed8(40);
  // 0 declares the full 256 colours of the depth. The pixels start at 14 + 40 + 2 * 4 = 62, which
  // leaves two entries; index 2 in the pixels then has no colour, and the file is still read.
  s.coloursUsed = 0;
  s.palette.resize(2);
  EXPECT_EQ(ReadBmp(MakeBmp(s)).Palette().size(), 2u);
}

// Overwrites four bytes, lowest first; at + 4 must lie within the file. Used below at 10 (pixel
// offset), 14 (header size), 18 (width), 22 (height), 28 (depth, with the low half of the
// compression), 30 (compression) and 46 (colours used).
std::string WithU32(std::string file, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) file[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return file;
}

TEST(ReadBmp, RefusesHostileFilesWithTheReason) {
  const std::string good = MakeBmp(Indexed8(40));  // pixels at 66, 74 bytes in all
  // Images of 2 x 2. Moving up 3 rows is refused at once, while moving up 2 lands just past the
  // last row and is refused only when a run follows.
  const auto rleWith = [](std::string pixels, std::int32_t height = 2) { return Rle8(2, height, std::move(pixels)); };
  TBmpLayout masks16;
  masks16.width = 1;
  masks16.height = 1;
  masks16.bits = 16;
  masks16.compression = 3;
  TBmpLayout huge;
  // Neither this layout nor overflow32 holds any pixels, so the expected message also fixes the
  // order of the checks: size before truncation.
  huge.width = 100000;
  huge.height = 100000;
  huge.palette = kRgbPalette;
  TBmpLayout overflow32;
  overflow32.width = 0x7FFFFFFF;
  // The height is -2147483648, whose positive value does not fit 32 bits; the message must still
  // say 2147483648.
  overflow32.height = static_cast<std::int32_t>(0x80000000u);
  overflow32.bits = 32;
  // Three colours stay declared, but the pixels start right after the header.
  TBmpLayout noTable = Indexed8(40);
  noTable.palette.clear();

  const struct {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a BMP file"},
      {"other signature", "GIF89a" + good.substr(6), "not a BMP file"},
      {"truncated file header", good.substr(0, 12), "the file header is truncated"},
      {"truncated bitmap header", good.substr(0, 40), "the bitmap header is truncated"},
      {"unknown header size", WithU32(good, 14, 200), "unsupported header size 200"},
      {"width 0", WithU32(good, 18, 0), "the image size 0 x 2 is not valid"},
      {"negative width", WithU32(good, 18, static_cast<std::uint32_t>(-3)), "the image size -3 x 2 is not valid"},
      {"height 0", WithU32(good, 22, 0), "the image size 3 x 0 is not valid"},
      {"2 bits per pixel", WithU32(good, 28, 2), "unsupported depth of 2 bits per pixel"},
      {"64 bits per pixel", WithU32(good, 28, 64), "unsupported depth of 64 bits per pixel"},
      {"JPEG inside", WithU32(good, 30, 4), "JPEG or PNG data inside a BMP file is not supported"},
      // As JPEG and PNG files inside a BMP are written: a depth of 0 (bytes 28-29), compression 4 or 5.
      {"JPEG inside, depth 0", WithU32(good, 28, 4 << 16), "JPEG or PNG data inside a BMP file is not supported"},
      {"PNG inside, depth 0", WithU32(good, 28, 5 << 16), "JPEG or PNG data inside a BMP file is not supported"},
      {"unknown compression", WithU32(good, 30, 9), "unknown compression 9"},
      {"RLE4 on 8 bits", WithU32(good, 30, 2), "compression 2 does not go with 8 bits per pixel"},
      {"more than 256 colours", WithU32(good, 46, 300), "the colour table has 300 entries, more than 256"},
      {"offset past the end", WithU32(good, 10, 1000), "the pixel data offset 1000 lies past the end of the file"},
      {"offset inside the headers", WithU32(good, 10, 20), "the pixel data offset 20 lies inside the headers"},
      {"truncated pixels", good.substr(0, good.size() - 1), "the pixel data is truncated"},
      {"no colour table", MakeBmp(noTable), "the colour table is missing"},
      {"truncated masks", MakeBmp(masks16), "the colour masks are truncated"},
      {"too large", MakeBmp(huge), "the image of 100000 x 100000 pixels is too large"},
      {"byte count past 32 bits", MakeBmp(overflow32), "the image of 2147483647 x 2147483648 pixels is too large"},
      {"compressed top-down", rleWith(Bytes({0, 1}), -2), "a top-down image cannot be compressed"},
      {"rows past the last", rleWith(Bytes({0, 0, 0, 0, 0, 0})), "the compressed pixel data goes past the last row"},
      {"move past the last row", rleWith(Bytes({0, 2, 0, 3})), "the compressed pixel data moves past the last row"},
      {"run after a move to the end", rleWith(Bytes({0, 2, 0, 2, 1, 1})),
       "the compressed pixel data goes past the last row"},
      {"RLE cut short", rleWith(Bytes({2, 1, 0})), "the compressed pixel data is truncated"},
      {"literal cut short", rleWith(Bytes({0, 3, 1})), "the compressed pixel data is truncated"},
      {"RLE without end", rleWith(Bytes({2, 1, 0, 0})), "the compressed pixel data is truncated"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf<EInvalidGraphic>([&c] { ReadBmp(c.file); }), c.reason) << c.name;
  }
}

TEST(ReadBmp, RleRunsAreCutAtTheEndOfTheRow) {
  // As ImageMagick writes them: runs over the row's padding, a literal run past the end, and a
  // move right beyond the row before its end.
  const auto pixels = Bytes({2, 1, 2, 2, 0, 0, 0, 3, 2, 0, 1, 0, 0, 2, 9, 0, 1, 2, 0, 0});
  // The bottom row is 1 1 2, the second 2 of its run cut off. The literal 2 0 1 fills the top row,
  // the move by 9 leaves it, and the run 1, 2 after it is dropped.
  EXPECT_EQ(Indices(ReadBmp(Rle8(3, 2, pixels))), (TRows{{2, 0, 1}, {1, 1, 2}}));
}

TEST(ReadBmp, RleMayLeaveOutTheEndMarkAfterTheLastRow) {
  // One row of one is complete here. The same bytes for two rows are refused as truncated in the
  // test above.
  EXPECT_EQ(Indices(ReadBmp(Rle8(2, 1, Bytes({2, 1, 0, 0})))), (TRows{{1, 1}}));
}

// WriteBmp hands out the file in pieces; joined in the order they come, they are the whole file.
std::string Encode(const TBitmap& b) {
  std::string out;
  WriteBmp(b, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

TEST(WriteBmp, EveryVariantReadsBackTheSame) {
  for (const auto& c : ReadCases()) {
    SCOPED_TRACE(c.name);
    const TBitmap b = ReadBmp(MakeBmp(c.layout));
    // Compares bitmaps, not files, so the cases that were compressed or top-down count too,
    // however they are written.
    EXPECT_EQ(ReadBmp(Encode(b)), b);
  }
}

TEST(WriteBmp, WritesTheFileByteForByte) {
  // Indexed files: the info header, the palette as the colour table, rows packed and padded.
  for (const auto& c : ReadCases()) {
    // Leaves the cases whose layout the writer is expected to repeat: 40-byte header,
    // uncompressed, bottom row first. The 32-bit case among them requires the unused byte 0x55 to
    // be written back as it was read.
    if (c.layout.headerSize != 40 || c.layout.compression != 0 || c.layout.height < 0) continue;
    SCOPED_TRACE(c.name);
    TBmpLayout expected = c.layout;
    // The writer declares the number of colours even where the source left it 0, as the 1-bit and
    // 4-bit cases do.
    expected.coloursUsed = static_cast<std::uint32_t>(c.layout.palette.size());
    EXPECT_EQ(Encode(ReadBmp(MakeBmp(c.layout))), MakeBmp(expected));
  }
  // Masks other than the defaults go into a V4 header.
  TBmpLayout rgb565;
  rgb565.width = 1;
  rgb565.height = 1;
  rgb565.bits = 16;
  rgb565.compression = 3;
  rgb565.masks = {0xF800, 0x07E0, 0x001F};
  // One pixel of two bytes and two of padding, which MakeBmp does not add by itself.
  rgb565.pixels = Bytes({0x21, 0x00, 0, 0});
  const std::string v4 = Encode(ReadBmp(MakeBmp(rgb565)));
  ASSERT_EQ(v4.size(), 14u + 108 + 4);
  rgb565.headerSize = 108;
  // MakeBmp writes these one after another from byte 40 of the header, so the fifth value fills
  // the field behind the four masks; the rest of the 108 bytes is zero.
  rgb565.masks = {0xF800, 0x07E0, 0x001F, 0, 0x73524742};
  EXPECT_EQ(v4, MakeBmp(rgb565));
}

TEST(WriteBmp, AnEmptyBitmapIsRefused) { EXPECT_THROW(Encode(TBitmap()), EInvalidGraphic); }

TEST(BmpFiles, FailuresNameTheFileAndTheReason) {
  TTempDir dir;
  // load expects a file that opens but holds no valid image, open one that cannot be read at all.
  // The two throw different types, and the wrong one escapes MessageOf and fails the test.
  const auto load = [](const std::string& file) {
    return MessageOf<EInvalidGraphic>([&file] { TBitmap().LoadFromFile(file); });
  };
  const auto open = [](const std::string& file) {
    return MessageOf<EInOutError>([&file] { TBitmap().LoadFromFile(file); });
  };
  const std::string missing = dir / "missing.bmp";
  EXPECT_EQ(open(missing), "Input file " + missing + " does not exist");
  EXPECT_EQ(open(dir.Path().string()), "Cannot read " + dir.Path().string() + ": Is a directory");
  // Must be refused before reading, since this device never comes to an end.
  EXPECT_EQ(open("/dev/zero"), "Cannot read /dev/zero: not a regular file");
  const std::string text = dir / "text.bmp";
  WriteText(text, "hello");
  EXPECT_EQ(load(text), "Cannot load " + text + ": not a BMP file");
  // Saving does not make missing folders.
  const std::string nowhere = dir / "no/such/folder.bmp";
  EXPECT_EQ(MessageOf<EInOutError>([&nowhere] { ReadBmp(MakeBmp(Indexed8(40))).SaveToFile(nowhere); }),
            "Cannot write " + nowhere + ": No such file or directory");
}

TEST(BmpFiles, SavesAndLoadsThroughTheDisk) {
  TTempDir dir;
  const TBitmap b = ReadBmp(MakeBmp(Indexed8(40)));
  b.SaveToFile(dir / "a.bmp");
  TBitmap back;
  back.LoadFromFile(dir / "a.bmp");
  EXPECT_EQ(back, b);
}

}  // namespace
