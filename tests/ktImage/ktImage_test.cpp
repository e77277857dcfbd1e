/*
 * Checks the bitmap routines on small 8-bit bitmaps, largely by comparing their pixels as text.
 * The line and block tests start from a bitmap filled with index 0, call one routine and look at
 * what Picture returns, so a refused call must leave only dots. The palette and swatch tests
 * compare entries and single pixels instead. The last tests turn to the bitmap class itself:
 * copying, exceptions and a large size.
 */
#include "ktImage/ktImage.h"

#include <gtest/gtest.h>

namespace {

// Fills with 0 explicitly, so the expected pictures do not depend on what a new bitmap holds.
std::unique_ptr<TBitmap> Zeroed(std::int32_t w, std::int32_t h) {
  auto b = NewBitmap8(w, h);
  FillBitmap(b.get(), 0);
  return b;
}

// The pixels as text, one character per pixel ('.' for 0, else the index as a digit or letter).
std::string Picture(const TBitmap& b) {
  std::string s;
  for (std::int32_t y = 0; y < b.Height(); ++y) {
    for (std::int32_t x = 0; x < b.Width(); ++x) {
      const int v = b.ScanLine(y)[x];
      // Index 7 becomes '7' and index 10 becomes 'A'; the letters end at 35, which is 'Z'.
      s += v == 0 ? '.' : static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
    }
    s += '\n';
  }
  return s;
}

TEST(NewBitmap8, MakesAnEightBitBitmapOrNone) {
  const auto b = NewBitmap8(5, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Width(), 5);
  EXPECT_EQ(b->Height(), 3);
  EXPECT_EQ(b->PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(b->Palette().size(), 256u);
  // 65536 x 65536 is 2^32 pixels, which wraps to 0 in 32 bits, so this case catches a size check
  // made on the wrapped product.
  for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -1}, {65536, 65536}}) {
    EXPECT_EQ(NewBitmap8(w, h), nullptr) << w << " x " << h;
  }
}

TEST(FillBitmap, SetsEveryPixelAndIgnoresNoBitmap) {
  const auto b = NewBitmap8(3, 2);
  FillBitmap(b.get(), 7);
  EXPECT_EQ(Picture(*b), "777\n777\n");
  FillBitmap(nullptr, 7);
}

TEST(Lines, DrawOnlyRunsThatLieInside) {
  // A run is drawn whole or not at all, without clipping: from x = 2, 4 pixels end at 6 of 10 and
  // are drawn, while 9 would end at 11 and change nothing. The vertical run of 8 from y = 2 ends
  // exactly at the edge. The huge counts would overflow a 32-bit start + count.
  const struct {
    const char* name;
    bool horizontal;
    TPoint start;
    std::int32_t count;
    int changed;  // pixels set
  } cases[] = {
      {"horizontal inside", true, {2, 3}, 4, 4},
      {"horizontal past the right", true, {2, 3}, 9, 0},
      {"horizontal below", true, {2, 10}, 1, 0},
      {"horizontal count 0", true, {2, 3}, 0, 0},
      {"horizontal negative x", true, {-1, 3}, 2, 0},
      {"horizontal huge count", true, {2, 3}, 0x7FFFFFFF, 0},
      {"vertical inside", false, {3, 2}, 8, 8},
      {"vertical at the width", false, {10, 0}, 1, 0},
      {"vertical past the bottom", false, {3, 2}, 9, 0},
      {"vertical negative y", false, {3, -1}, 2, 0},
      {"vertical huge count", false, {3, 2}, 0x7FFFFFFF, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto b = Zeroed(10, 10);
    (c.horizontal ? HorzLine : VertLine)(b.get(), c.start, c.count, 5);
    const std::string picture = Picture(*b);
    EXPECT_EQ(std::count(picture.begin(), picture.end(), '5'), c.changed);
  }
  const auto b = Zeroed(10, 10);
  HorzLine(b.get(), {2, 3}, 4, 5);
  VertLine(b.get(), {9, 0}, 2, 6);
  // A row is 10 pixels and a line feed, so 44 characters are the first four rows.
  EXPECT_EQ(Picture(*b).substr(0, 44), ".........6\n.........6\n..........\n..5555....\n");
  HorzLine(nullptr, {0, 0}, 1, 5);
  VertLine(nullptr, {0, 0}, 1, 5);
}

TEST(CopyBlock, CopiesTheBlockOrNothing) {
  const auto source = NewBitmap8(3, 2);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 3; ++x) source->ScanLine(y)[x] = static_cast<std::uint8_t>(1 + x + 3 * y);
  }
  auto dest = Zeroed(5, 4);
  // The rectangle's right and bottom are inclusive: {0, 0, 2, 1} is 3 columns by 2 rows, the whole
  // source.
  CopyBlock(source.get(), {0, 0, 2, 1}, {1, 1}, dest.get());
  EXPECT_EQ(Picture(*dest), ".....\n.123.\n.456.\n.....\n");
  // Offset 3 plus 3 columns would need 6 of the 5 in dest. Such a call must copy nothing, not the
  // part that fits.
  const struct {
    const char* name;
    TRect rect;
    TPoint offset;
  } refused[] = {
      {"past the right of dest", {0, 0, 2, 1}, {3, 1}}, {"past the bottom of dest", {0, 0, 2, 1}, {0, 3}},
      {"left of dest", {0, 0, 2, 1}, {-1, 0}},          {"outside the source", {0, 0, 3, 1}, {0, 0}},
      {"right before left", {2, 0, 1, 1}, {0, 0}},      {"extreme offset", {0, 0, 2, 1}, {0x7FFFFFFF, 0}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    dest = Zeroed(5, 4);
    CopyBlock(source.get(), c.rect, c.offset, dest.get());
    EXPECT_EQ(Picture(*dest), ".....\n.....\n.....\n.....\n");
  }
  CopyBlock(nullptr, {0, 0, 0, 0}, {0, 0}, dest.get());
  CopyBlock(source.get(), {0, 0, 0, 0}, {0, 0}, nullptr);
}

TEST(Palette, RecordAndPaletteObject) {
  PalRecord record;
  record.palNumEntries = 3;
  // The colour is 0x00BBGGRR, so 0x00804020 gives red 32, green 64 and blue 128. Slot 7 is written
  // although the count says 3; CreatePalette256 then sets the count to 256 in the caller's record.
  SetPalColour(record, 7, 0x00804020);
  EXPECT_EQ(record.palPalEntry[7], (TPaletteEntry{32, 64, 128, 1}));
  const TPalette palette = CreatePalette256(record);
  EXPECT_EQ(record.palVersion, 0x300);
  EXPECT_EQ(record.palNumEntries, 256);
  ASSERT_EQ(palette.size(), 256u);
  EXPECT_EQ(palette[7], (TPaletteEntry{32, 64, 128, 1}));

  TPaletteEntry out[4] = {};
  const TPalette three = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}};
  // The count is cut to what the palette has left: 3 from index 0, 1 from 2, none from 3. The cut
  // also keeps the request for 256 within the four slots of out.
  EXPECT_EQ(GetPaletteEntries(three, 0, 256, out), 3u);
  EXPECT_EQ(out[2], three[2]);
  EXPECT_EQ(GetPaletteEntries(three, 2, 4, out), 1u);
  EXPECT_EQ(GetPaletteEntries(three, 3, 4, out), 0u);
}

TEST(PaletteSwatch, ShowsEntryKAtColumnKMod16OfRowKDiv16) {
  auto b = NewBitmap8(40, 30);
  TPalette palette(5, TPaletteEntry{9, 9, 9, 0});
  b->SetPalette(palette);
  PaletteSwatch(*b);
  ASSERT_EQ(b->Width(), 16);
  ASSERT_EQ(b->Height(), 16);
  EXPECT_EQ(b->PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(b->Palette(), palette);  // an 8-bit bitmap keeps its palette
  EXPECT_EQ(b->ScanLine(0)[0], 0);
  EXPECT_EQ(b->ScanLine(0)[15], 15);
  EXPECT_EQ(b->ScanLine(1)[0], 16);
  EXPECT_EQ(b->ScanLine(15)[15], 255);
  // Entries past the palette's end show black.
  std::uint32_t row[16];
  // Index 4 is the last of the five entries; index 5 has none, yet comes out opaque, with 0xFF in
  // the top byte.
  b->RowToRgb(0, row);
  EXPECT_EQ(row[4], 0xFF090909u);
  EXPECT_EQ(row[5], 0xFF000000u);
}

TEST(PaletteSwatch, OfADirectColourBitmapShowsANewBlackPalette) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetWidth(4);
  b.SetHeight(4);
  PaletteSwatch(b);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(b.Palette(), TPalette(256));
}

TEST(TBitmap, CopiesAreIndependentAndRowsAreChecked) {
  auto a = NewBitmap8(2, 2);
  FillBitmap(a.get(), 1);
  TBitmap copy = *a;
  EXPECT_EQ(copy, *a);
  copy.ScanLine(1)[1] = 2;
  EXPECT_EQ(a->ScanLine(1)[1], 1);
  EXPECT_FALSE(copy == *a);
  EXPECT_THROW(a->ScanLine(2), std::out_of_range);
  EXPECT_THROW(a->ScanLine(-1), std::out_of_range);
  EXPECT_THROW(a->SetPalette({}), std::invalid_argument);
  EXPECT_THROW(a->SetPalette(TPalette(257)), std::invalid_argument);
  EXPECT_THROW(a->SetWidth(-1), std::invalid_argument);
  EXPECT_THROW(a->SetWidth(1 << 30), std::length_error);
  // The refused widths, -1 and 2^30, must leave the old size in place.
  EXPECT_EQ(a->Width(), 2);
  EXPECT_THROW(a->SetMasks({}), std::invalid_argument);
}

TEST(TBitmap, LargeBitmapsWork) {
  // Past the size at which pixel blocks get pages of their own.
  auto b = NewBitmap8(3000, 1000);
  ASSERT_NE(b, nullptr);
  FillBitmap(b.get(), 3);
  b->ScanLine(999)[2999] = 4;
  const TBitmap copy = *b;
  EXPECT_EQ(copy.ScanLine(0)[0], 3);
  EXPECT_EQ(copy.ScanLine(999)[2999], 4);
  EXPECT_EQ(copy.RowsBottomUp()[2999], 4);  // the bottom row comes first
}

}  // namespace
