/*
 * Follows a framed image from the texts a user enters to the finished pixels. ReadFrameParams
 * turns the texts into FrameParams, and MakeFrame draws a band with major and minor marks around
 * an indexed image, using three palette slots for their colours. FreeSlots finds slots that the
 * image leaves unused, and RecolouredPixels counts the pixels that would change colour if the
 * default slots were taken. Source43 uses only indices 20 to 31, clear of the default slots 10 to
 * 12, so Picture can tell frame, marks and image apart.
 */
#include "Frame.h"

#include <gtest/gtest.h>

#include "PellowFixtures.h"
#include "ktui/TQueuedUiHost.h"

namespace pellow {
namespace {

using pellow_test::Picture;
using pellow_test::Source43;

// Takes the first mark counted from 1 and mark lengths measured outwards from the image, and
// stores them as MakeFrame wants them: an offset from 0 and an inset from the outer edge. Frame 3
// with length 2 gives inset 1, so one ring of plain frame stays outside the marks.
FrameParams Params(std::int32_t frameSize, std::int32_t firstMark, std::int32_t majorEvery, std::int32_t majorLength,
                   bool useMinor = false, std::int32_t minorEvery = 10, std::int32_t minorLength = 2) {
  FrameParams p;
  p.FrameSize = frameSize;
  p.FrameColour = 0xFFFFFF;
  p.MajorColour = 0x000000;
  p.MinorColour = 0x808080;
  p.FirstOffset = firstMark - 1;
  p.MajorEvery = majorEvery;
  p.MinorEvery = minorEvery;
  p.MajorInset = frameSize - majorLength;
  p.MinorInset = frameSize - minorLength;
  p.UseMajor = true;
  p.UseMinor = useMinor;
  return p;
}

TEST(MakeFrame, MajorMarksEveryTwoOnAFourByThreeImage) {
  const auto d = MakeFrame(Source43(), Params(2, 1, 2, 1));
  EXPECT_EQ(Picture(*d), pellow_test::kMajorEveryTwo);
  // The source's indices are copied unchanged.
  for (std::int32_t y = 0; y < 3; ++y) {
    // The image starts at row and column 2, the frame size, so source pixel (x, y) is found at (x
    // + 2, y + 2).
    for (std::int32_t x = 0; x < 4; ++x) EXPECT_EQ(d->ScanLine(y + 2)[x + 2], 20 + 4 * y + x);
  }
}

TEST(MakeFrame, MajorMarksCoverMinorOnesWhereBothFall) {
  const auto d = MakeFrame(Source43(), Params(3, 1, 2, 2, true, 1, 1));
  EXPECT_EQ(Picture(*d), pellow_test::kMajorOverMinor);
}

TEST(MakeFrame, PaletteTakesTheSourceEntriesAndTheThreeColours) {
  FrameParams p = Params(2, 1, 2, 1);
  // The lowest byte of a colour goes into the first palette field: 0x302010 becomes 0x10, 0x20,
  // 0x30. The three different bytes per colour would expose a swapped order.
  p.FrameColour = 0x302010;
  p.MajorColour = 0x605040;
  p.MinorColour = 0x908070;
  TBitmap source = Source43();
  // With just two source entries, the remaining slots of the 256 must come out as zero entries,
  // apart from the three colours.
  source.SetPalette({{1, 2, 3, 0}, {4, 5, 6, 0}});
  const auto d = MakeFrame(source, p);
  ASSERT_EQ(d->Palette().size(), 256u);
  EXPECT_EQ(d->Palette()[0], (TPaletteEntry{1, 2, 3, 0}));
  EXPECT_EQ(d->Palette()[1], (TPaletteEntry{4, 5, 6, 0}));
  EXPECT_EQ(d->Palette()[2], TPaletteEntry{});
  EXPECT_EQ(d->Palette()[10], (TPaletteEntry{0x10, 0x20, 0x30, 1}));
  EXPECT_EQ(d->Palette()[11], (TPaletteEntry{0x40, 0x50, 0x60, 1}));
  EXPECT_EQ(d->Palette()[12], (TPaletteEntry{0x70, 0x80, 0x90, 1}));
  EXPECT_EQ(d->Palette()[255], TPaletteEntry{});
}

// With no band there is no room for marks, so the pixels stay as they are, yet the three colours
// are still written to the palette. Slots 9 and 13 check that the neighbours are left alone.
TEST(MakeFrame, FrameSizeZeroKeepsTheImageAndReplacesSlotsTenToTwelve) {
  const TBitmap source = Source43();
  const auto d = MakeFrame(source, Params(0, 1, 1, 0, true, 1, 0));
  ASSERT_EQ(d->Width(), 4);
  ASSERT_EQ(d->Height(), 3);
  EXPECT_EQ(d->RowsBottomUp(), source.RowsBottomUp());
  EXPECT_EQ(d->Palette()[9], source.Palette()[9]);
  EXPECT_EQ(d->Palette()[10], (TPaletteEntry{255, 255, 255, 1}));
  EXPECT_EQ(d->Palette()[13], source.Palette()[13]);
}

TEST(MakeFrame, ALengthAboveTheFrameSizeSuppressesThatFamilyOnly) {
  // Major length 3 in a frame of 2 gives inset -1, which turns the major marks off. The minor
  // ones, every 2 with length 1, are still drawn.
  const auto d = MakeFrame(Source43(), Params(2, 1, 2, 3, true, 2, 1));
  EXPECT_EQ(Picture(*d),
            "FFFFFFFF\n"
            "FFmFmFFF\n"
            "FmSSSSmF\n"
            "FFSSSSFF\n"
            "FmSSSSmF\n"
            "FFmFmFFF\n"
            "FFFFFFFF\n");
}

TEST(MakeFrame, FirstMarkZeroPutsTheFirstLinesOneOutside) {
  // Row F - 1 gets a run of w + 2 len, column F - 1 one of h + 2 len.
  const auto d = MakeFrame(Source43(), Params(3, 0, 100, 2));
  EXPECT_EQ(Picture(*d),
            "FFFFFFFFFF\n"
            "FFMFFFFFFF\n"
            "FMMMMMMMMF\n"
            "FFMSSSSFFF\n"
            "FFMSSSSFFF\n"
            "FFMSSSSFFF\n"
            "FFMFFFFFFF\n"
            "FFMFFFFFFF\n"
            "FFFFFFFFFF\n");
}

TEST(MakeFrame, TheSameParametersGiveTheSameImage) {
  const TBitmap source = Source43();
  const FrameParams p = Params(3, 1, 2, 2, true, 1, 1);
  EXPECT_EQ(*MakeFrame(source, p), *MakeFrame(source, p));
}

TEST(MakeFrame, SpacingsBelowOneDrawNothingOfThatFamily) {
  // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // before the minus sign is applied.
  for (const std::int32_t every : {0, -1, -2147483647 - 1}) {
    SCOPED_TRACE(every);
    // The minor marks have length 2 in a frame of 2, so their inset is 0 and they reach the outer
    // edge.
    const auto d = MakeFrame(Source43(), Params(2, 1, every, 1, true, 2, 2));
    EXPECT_EQ(Picture(*d),
              "FFmFmFFF\n"
              "FFmFmFFF\n"
              "mmSSSSmm\n"
              "FFSSSSFF\n"
              "mmSSSSmm\n"
              "FFmFmFFF\n"
              "FFmFmFFF\n");
  }
}

TEST(MakeFrame, ExtremeParametersDrawNoMarksAndDoNotOverflow) {
  FrameParams p = Params(2, 1, 0x7FFFFFFF, 1, true, 0x7FFFFFFF, 1);
  // Frame size 2 plus this offset no longer fits 32 bits, so a wrapped sum could land back inside
  // the picture and draw a mark.
  p.FirstOffset = 0x7FFFFFFF;
  EXPECT_EQ(Picture(*MakeFrame(Source43(), p)).find('M'), std::string::npos);
  p = Params(2, 1, 2, 1);
  // An inset far beyond the frame leaves no length for a mark.
  p.MajorInset = 0x7FFFFFFF;
  EXPECT_EQ(Picture(*MakeFrame(Source43(), p)).find('M'), std::string::npos);
}

TEST(MakeFrame, RefusesWhatItCannotDraw) {
  TBitmap rgb;
  rgb.SetWidth(2);
  rgb.SetHeight(2);
  // The too-large case gives sides of 2 * 1000000000 + 4 and + 3, each of which still fits 32
  // bits; it is the image as a whole that cannot be made.
  const struct {
    const char* name;
    TBitmap source;
    std::int32_t frameSize;
    const char* message;
  } cases[] = {
      {"not 8-bit", rgb, 2, "Only an 8-bit image can be framed."},
      {"negative frame", Source43(), -1, "The frame size -1 is negative: no frame was made."},
      {"too large", Source43(), 1000000000,
       "The frame size 1000000000 makes an image of 2000000004 x 2000000003 pixels, too large to make."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      MakeFrame(c.source, Params(c.frameSize, 1, 2, 1));
      // Reached only when MakeFrame returns; without it a missing refusal would pass unnoticed.
      ADD_FAILURE() << "made";
    } catch (const EFrameRefused& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(MakeFrame, FramesAFourBitImageAsItsIndicesStand) {
  // The 1 x 1 image in a frame of 1 becomes 3 x 3, with its pixel at (1, 1). The 4-bit index 5
  // must arrive as a whole byte in the 8-bit result.
  const auto d = MakeFrame(pellow_test::FourBit(1, 5), Params(1, 1, 1, 1));
  EXPECT_EQ(d->PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(d->ScanLine(1)[1], 5);
  EXPECT_EQ(d->Palette()[15], (TPaletteEntry{7, 7, 7, 0}));
}

TEST(MakeFrame, OtherSlotsLeaveSlotsTenToTwelveAsTheSourceHasThem) {
  const TBitmap source = pellow_test::UsesFrameSlots();
  FrameParams p = Params(1, 1, 2, 1, true, 1, 1);
  p.MajorColour = 0x010203;
  p.MinorColour = 0x040506;
  // The slots are given in the order frame, major, minor. This source has pixels in 10 to 12, so
  // writing the colours there would recolour the image.
  const auto d = MakeFrame(source, p, {200, 201, 202});
  // The plus sign turns the slot into an int, so a failure prints a number and not a character.
  for (std::uint8_t slot = 0; slot < 16; ++slot) EXPECT_EQ(d->Palette()[slot], source.Palette()[slot]) << +slot;
  EXPECT_EQ(d->Palette()[200], (TPaletteEntry{255, 255, 255, 1}));
  EXPECT_EQ(d->Palette()[201], (TPaletteEntry{3, 2, 1, 1}));
  EXPECT_EQ(d->Palette()[202], (TPaletteEntry{6, 5, 4, 1}));
  // The band, a major mark at image column 0, a minor one at column 1; the image as it was.
  EXPECT_EQ(d->ScanLine(0)[0], 200);
  EXPECT_EQ(d->ScanLine(0)[1], 201);
  EXPECT_EQ(d->ScanLine(0)[2], 202);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) EXPECT_EQ(d->ScanLine(y + 1)[x + 1], source.ScanLine(y)[x]);
  }
}

TEST(FreeSlots, TakesTheHighestThreeNoPixelUses) {
  TBitmap b = *NewBitmap8(256, 1);
  // Pixel i first holds index i, so that all 256 slots are in use. Writing 0 over a pixel then
  // frees its slot, which works because 0 itself is never in a list.
  const auto useAllBut = [&b](std::initializer_list<int> free) {
    for (int i = 0; i < 256; ++i) b.ScanLine(0)[i] = static_cast<std::uint8_t>(i);
    // A used index stands in for each free one.
    for (const int f : free) b.ScanLine(0)[f] = 0;
  };
  // The highest three are handed out in ascending order to frame, major and minor: of 3, 200, 17
  // and 9 the 3 is left over, giving 9, 17 and 200. The order of the list does not matter.
  const struct {
    std::initializer_list<int> free;
    TFrameSlots slots;
  } cases[] = {
      {{255, 254, 253, 252}, {253, 254, 255}},
      {{3, 200, 17, 9}, {9, 17, 200}},
      {{1, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    useAllBut(c.free);
    const TFrameSlots s = FreeSlots(b);
    EXPECT_EQ(std::vector<int>({s.Frame, s.Major, s.Minor}),
              std::vector<int>({c.slots.Frame, c.slots.Major, c.slots.Minor}));
  }
  // Two free slots are one too few, and 256 - 2 gives the 254 in the message.
  useAllBut({5, 250});
  try {
    FreeSlots(b);
    ADD_FAILURE() << "slots found";
  } catch (const EFrameRefused& e) {
    EXPECT_STREQ(e.what(),
                 "The image uses 254 of the 256 palette slots, leaving fewer than three for the frame and mark "
                 "colours: no frame was made.");
  }
}

TEST(RecolouredPixels, CountsThePixelsWhoseSlotTakesAnotherColour) {
  const TBitmap source = pellow_test::UsesFrameSlots();
  TBitmap shortPalette = source;
  shortPalette.SetPalette(TPalette(11, TPaletteEntry{0, 0, 0, 0}));  // 11 and 12 show black
  const auto colours = [](std::uint32_t frame, std::uint32_t major, std::uint32_t minor) {
    FrameParams p = Params(1, 1, 1, 1);
    p.FrameColour = frame;
    p.MajorColour = major;
    p.MinorColour = minor;
    return p;
  };
  // Slots 10, 11 and 12 hold 3, 1 and 2 pixels. White over the white slot 10 changes nothing
  // there, leaving 1 + 2 = 3; any other frame colour makes it 6. Slot 11 is (176, 100, 79), which
  // is 0x4F64B0, so giving that as major colour leaves only the 2 pixels of slot 12.
  const struct {
    const char* name;
    const TBitmap& image;
    FrameParams params;
    std::uint64_t changed;
  } cases[] = {
      {"white frame over the white 10", source, colours(0xFFFFFF, 0, 0x808080), 3},
      {"another frame colour", source, colours(0xFFFFFE, 0, 0x808080), 6},
      {"the major colour slot 11 had", source, colours(0xFFFFFF, 0x4F64B0, 0x808080), 2},
      {"slots past the palette show black", shortPalette, colours(0, 0, 0x808080), 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecolouredPixels(c.image, c.params), c.changed) << c.name;
  }
}

TEST(FrameInt, ReadsThirtyTwoBitWholeNumbers) {
  EXPECT_EQ(FrameInt(" 25"), 25);
  EXPECT_EQ(FrameInt("-7"), -7);
  EXPECT_EQ(FrameInt("$1F"), 31);
  EXPECT_EQ(FrameInt("0x10"), 16);
  EXPECT_EQ(FrameInt("2147483647"), 2147483647);
  EXPECT_EQ(FrameInt("-2147483648"), -2147483647 - 1);
  // A leading space is accepted but a trailing one is not, and a number one past either end of the
  // range gives no value instead of wrapping.
  for (const char* bad : {"", "abc", "-", "2147483648", "-2147483649", "5 ", "1.5"}) {
    EXPECT_EQ(FrameInt(bad), std::nullopt) << bad;
  }
}

TEST(ReadFrameParams, ReadsEveryFieldInItsOrder) {
  TQueuedUiHost host;
  FrameParams p;
  TFrameInputs in;
  in.useMinor = true;
  in.frameSizeText = "6";
  in.frameColour = 1;
  in.majorColour = 2;
  in.minorColour = 3;
  in.firstMarkText = "3";
  in.majorEveryText = "50";
  in.minorEveryText = "5";
  in.majorLengthText = "4";
  in.minorLengthText = "7";
  EXPECT_TRUE(ReadFrameParams(in, p, host));
  EXPECT_TRUE(host.Shown().empty());
  // First mark 3 becomes offset 2, and the lengths become insets 6 - 4 = 2 and 6 - 7 = -1. A mark
  // longer than the frame is therefore no input error; MakeFrame just leaves that family out.
  // useMajor was not set above, so its default is true.
  FrameParams expected{6, 1, 2, 3, 2, 50, 5, 2, -1, true, true};
  EXPECT_EQ(p, expected);
}

TEST(ReadFrameParams, StopsAtTheFirstBadTextKeepingLaterFields) {
  // Start from a previous reading; each row spoils one text and names what still changes.
  const FrameParams previous{9, 90, 91, 92, 8, 70, 7, 6, 5, false, false};
  TFrameInputs in;
  in.useMajor = true;
  in.useMinor = true;
  in.frameSizeText = "4";
  in.frameColour = 1;
  in.majorColour = 2;
  in.minorColour = 3;
  in.firstMarkText = "2";
  in.majorEveryText = "20";
  in.minorEveryText = "2";
  in.majorLengthText = "3";
  in.minorLengthText = "1";
  // The rows show the reading order: both flags first, then the frame size, the three colours, and
  // the remaining texts in turn. A bad frame size thus still changes the flags, but not the
  // colours. In the last row the major inset is already 4 - 3 = 1 while the minor one keeps its
  // old 5.
  const struct {
    std::string TFrameInputs::*text;
    FrameParams expected;
  } cases[] = {
      {&TFrameInputs::frameSizeText, {9, 90, 91, 92, 8, 70, 7, 6, 5, true, true}},
      {&TFrameInputs::firstMarkText, {4, 1, 2, 3, 8, 70, 7, 6, 5, true, true}},
      {&TFrameInputs::majorEveryText, {4, 1, 2, 3, 1, 70, 7, 6, 5, true, true}},
      {&TFrameInputs::minorEveryText, {4, 1, 2, 3, 1, 20, 7, 6, 5, true, true}},
      {&TFrameInputs::majorLengthText, {4, 1, 2, 3, 1, 20, 2, 6, 5, true, true}},
      {&TFrameInputs::minorLengthText, {4, 1, 2, 3, 1, 20, 2, 1, 5, true, true}},
  };
  for (const auto& c : cases) {
    TFrameInputs bad = in;
    bad.*c.text = "abc";
    TQueuedUiHost host;
    FrameParams p = previous;
    EXPECT_FALSE(ReadFrameParams(bad, p, host));
    EXPECT_EQ(p, c.expected) << bad.*c.text;
    // Reading stops at the first bad text, so the user sees one message.
    ASSERT_EQ(host.Shown().size(), 1u);
    EXPECT_EQ(host.Shown()[0].kind, TQueuedUiHost::TKind::Error);
    EXPECT_EQ(host.Shown()[0].text, "Invalid input values");
  }
}

TEST(ReadFrameParams, ArithmeticWrapsInsteadOfOverflowing) {
  TQueuedUiHost host;
  FrameParams p;
  TFrameInputs in;
  in.firstMarkText = "-2147483648";
  in.majorLengthText = "-2147483648";
  EXPECT_TRUE(ReadFrameParams(in, p, host));
  // -2147483648 - 1 wraps round to the largest value.
  EXPECT_EQ(p.FirstOffset, 2147483647);
  // The default frame size is 5, and 5 + 2147483648 = 2147483653, which less 2^32 is -2147483643.
  EXPECT_EQ(p.MajorInset, -2147483643);
}

}  // namespace
}  // namespace pellow
