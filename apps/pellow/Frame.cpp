/*
 * Turns the typed texts into FrameParams and those into an enlarged 8-bit image. Offsets and
 * insets are worked out once, while reading, so the drawing code sees only pixel positions.
 * MakeFrame paints in layers: the band colour everywhere, then the marks as lines across the whole
 * image, then the source on top, which leaves the marks visible in the band alone. The three
 * colours take the default slots, whose effect on the image RecolouredPixels counts, or the unused
 * ones that FreeSlots finds.
 */
#include "Frame.h"

#include <algorithm>
#include <array>
#include <limits>

#include "ktio/Cancel.h"
#include "ktio/ktio.h"
#include "ktio/numtext.h"

namespace pellow {

std::optional<std::int32_t> FrameInt(std::string_view text) {
  const auto v = TextToInt64(text);
  // The text is parsed in 64 bits and then checked, so 3000000000 gives none instead of wrapping
  // to a negative number.
  if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*v);
}

namespace {
// 32-bit subtraction that wraps instead of overflowing, as the parameters are 32-bit numbers.
std::int32_t Minus(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
}  // namespace

bool ReadFrameParams(const TFrameInputs& in, FrameParams& p, TUiHost& host) {
  const auto fail = [&host] {
    host.ShowError(kInvalidInputValues);
    return false;
  };
  p.UseMajor = in.useMajor;
  p.UseMinor = in.useMinor;
  const auto frameSize = FrameInt(in.frameSizeText);
  if (!frameSize) return fail();
  p.FrameSize = *frameSize;
  p.FrameColour = in.frameColour;
  p.MajorColour = in.majorColour;
  p.MinorColour = in.minorColour;
  const auto firstMark = FrameInt(in.firstMarkText);
  if (!firstMark) return fail();
  // Marks are typed counting from 1 and drawn counting from 0: a first mark of 1 gives offset 0,
  // the source's first row or column.
  p.FirstOffset = Minus(*firstMark, 1);
  const auto majorEvery = FrameInt(in.majorEveryText);
  if (!majorEvery) return fail();
  p.MajorEvery = *majorEvery;
  const auto minorEvery = FrameInt(in.minorEveryText);
  if (!minorEvery) return fail();
  p.MinorEvery = *minorEvery;
  const auto majorLength = FrameInt(in.majorLengthText);
  if (!majorLength) return fail();
  // Needs the FrameSize read above. With frame size 5 and length 4 the inset is 1, so a mark
  // covers band pixels 1 to 4 and touches the image. A length above the frame size gives a
  // negative inset, for which no marks are drawn.
  p.MajorInset = Minus(p.FrameSize, *majorLength);
  const auto minorLength = FrameInt(in.minorLengthText);
  if (!minorLength) return fail();
  p.MinorInset = Minus(p.FrameSize, *minorLength);
  return true;
}

void HorzMarks(TBitmap& bitmap, std::int64_t start, std::int64_t end, std::int32_t inset, std::uint8_t index,
               std::int32_t step) {
  if (start < 0 || start > end || inset < 0 || start >= bitmap.Height() || step < 1) return;
  // Worked out in 64 bits, as doubling a large inset would overflow 32. A width of 10 with an
  // inset of 5 leaves length 0 and draws nothing.
  const std::int64_t length = bitmap.Width() - 2 * std::int64_t{inset};
  if (length < 1) return;
  // The 64-bit position lets a very large step run past the end and stop the loop instead of
  // overflowing.
  for (std::int64_t p = start; p <= end; p += step) {
    CancelPoint();
    HorzLine(&bitmap, {inset, static_cast<std::int32_t>(p)}, static_cast<std::int32_t>(length), index);
  }
}

// HorzMarks with the axes swapped: positions run along the width and the inset is taken off the
// top and bottom.
void VertMarks(TBitmap& bitmap, std::int64_t start, std::int64_t end, std::int32_t inset, std::uint8_t index,
               std::int32_t step) {
  if (start < 0 || start > end || inset < 0 || start >= bitmap.Width() || step < 1) return;
  const std::int64_t length = bitmap.Height() - 2 * std::int64_t{inset};
  if (length < 1) return;
  for (std::int64_t p = start; p <= end; p += step) {
    CancelPoint();
    VertLine(&bitmap, {static_cast<std::int32_t>(p), inset}, static_cast<std::int32_t>(length), index);
  }
}

std::pair<std::int32_t, std::int32_t> FramedSize(const TBitmap& source, const FrameParams& params) {
  if (!IsIndexed(source.PixelFormat())) throw EFrameRefused("Only an 8-bit image can be framed.");
  // Held in 64 bits so that the sizes below are the true ones: a frame size of 2147483647 reaches
  // the size check as more than four thousand million pixels a side, not as a wrapped small
  // number.
  const std::int64_t f = params.FrameSize;
  if (f < 0) throw EFrameRefused("The frame size " + std::to_string(f) + " is negative: no frame was made.");
  const std::int64_t bigW = source.Width() + 2 * f;
  const std::int64_t bigH = source.Height() + 2 * f;
  if (!TBitmap::SizeFits(TPixelFormat::pf8bit, bigW, bigH)) {
    throw EFrameRefused("The frame size " + std::to_string(f) + " makes an image of " + std::to_string(bigW) + " x " +
                        std::to_string(bigH) + " pixels, too large to make.");
  }
  return {static_cast<std::int32_t>(bigW), static_cast<std::int32_t>(bigH)};
}

namespace {
// How many pixels use each palette slot.
using TSlotCounts = std::array<std::uint64_t, 256>;

TSlotCounts CountSlots(const TBitmap& source) {
  TSlotCounts counts{};
  for (std::int32_t y = 0; y < source.Height(); ++y) {
    const std::uint8_t* row = source.ScanLine(y);
    for (std::int32_t x = 0; x < source.Width(); ++x) ++counts[row[x]];
  }
  return counts;
}
}  // namespace

// Rows are read as one byte per pixel, so the pixel format must be checked before this is called;
// TPellow calls FramedSize first.
TFrameSlots FreeSlots(const TBitmap& source) {
  const TSlotCounts counts = CountSlots(source);
  std::array<std::uint8_t, 3> found{};
  std::size_t n = 0;
  // Walks down from slot 255 and fills the result from its back, which gives the rising order.
  // With 3, 200, 254 and 255 free it takes 255, 254 and 200, so the frame gets 200, the major
  // marks 254 and the minor marks 255.
  for (std::size_t slot = counts.size(); slot-- > 0 && n < found.size();) {
    if (counts[slot] == 0) found[found.size() - 1 - n++] = static_cast<std::uint8_t>(slot);
  }
  if (n < found.size()) {
    const auto used = std::count_if(counts.begin(), counts.end(), [](std::uint64_t c) { return c > 0; });
    throw EFrameRefused("The image uses " + std::to_string(used) +
                        " of the 256 palette slots, leaving fewer than three for the frame and mark colours: "
                        "no frame was made.");
  }
  return {found[0], found[1], found[2]};
}

namespace {
// How many pixels hold each of three slots: one pass of compares, which the compiler turns into
// vector code (a histogram of every slot, with its store after each load, takes several times as
// long).
std::array<std::uint64_t, 3> CountOf(const TBitmap& source, const std::array<std::uint8_t, 3>& slots) {
  std::array<std::uint64_t, 3> counts{};
  for (std::int32_t y = 0; y < source.Height(); ++y) {
    const std::uint8_t* row = source.ScanLine(y);
    std::uint32_t a = 0, b = 0, c = 0;
    for (std::int32_t x = 0; x < source.Width(); ++x) {
      a += row[x] == slots[0];
      b += row[x] == slots[1];
      c += row[x] == slots[2];
    }
    // The row counters are 32-bit, enough for one row's width; the totals over the whole image are
    // kept in 64 bits.
    counts[0] += a;
    counts[1] += b;
    counts[2] += c;
  }
  return counts;
}
}  // namespace

// Describes a frame made with the default slots only. All three slots count even when a family of
// marks is switched off, because MakeFrame sets all three palette entries regardless.
std::uint64_t RecolouredPixels(const TBitmap& source, const FrameParams& params) {
  const TPalette& palette = source.Palette();
  const std::array<std::uint8_t, 3> slots = {FrameSlot, MajorSlot, MinorSlot};
  const std::array<std::uint32_t, 3> colours = {params.FrameColour, params.MajorColour, params.MinorColour};
  const std::array<std::uint64_t, 3> counts = CountOf(source, slots);
  std::uint64_t changed = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // A slot past the end of the palette shows black.
    const TPaletteEntry was = slots[i] < palette.size() ? palette[slots[i]] : TPaletteEntry{};
    const std::uint32_t colour = colours[i];
    // Pixels whose slot already holds the new colour look the same afterwards: if slot 10 is white
    // and the frame is white, its pixels are not counted.
    if (was.peRed != RedOf(colour) || was.peGreen != GreenOf(colour) || was.peBlue != BlueOf(colour)) {
      changed += counts[i];
    }
  }
  return changed;
}

std::unique_ptr<TBitmap> MakeFrame(const TBitmap& source, const FrameParams& params, const TFrameSlots& slots) {
  const auto [bigW, bigH] = FramedSize(source, params);
  const std::int32_t f = params.FrameSize;
  auto d = NewBitmap8(bigW, bigH);

  PalRecord record;
  GetPaletteEntries(source.Palette(), 0, 256, record.palPalEntry.data());
  // Pixel bytes are copied unchanged later, so source pixels that use one of these three slots
  // take its new colour.
  SetPalColour(record, slots.Frame, params.FrameColour);
  SetPalColour(record, slots.Major, params.MajorColour);
  SetPalColour(record, slots.Minor, params.MinorColour);
  d->SetPalette(CreatePalette256(record));
  FillBitmap(d.get(), slots.Frame);

  // Marks are placed from the source's corner, which lies f pixels in. The sum is 64-bit because
  // FirstOffset can be any 32-bit value; one too far out makes the start exceed the end and no
  // marks are drawn.
  const std::int64_t first = std::int64_t{f} + params.FirstOffset;
  // Minor marks go first so that major ones cover them where both fall on the same line, as with
  // spacings of 10 and 100. The end, bigH - 1 - f or bigW - 1 - f, is the source's last row or
  // column.
  if (params.UseMinor) {
    HorzMarks(*d, first, bigH - 1 - f, params.MinorInset, slots.Minor, params.MinorEvery);
    VertMarks(*d, first, bigW - 1 - f, params.MinorInset, slots.Minor, params.MinorEvery);
  }
  if (params.UseMajor) {
    HorzMarks(*d, first, bigH - 1 - f, params.MajorInset, slots.Major, params.MajorEvery);
    VertMarks(*d, first, bigW - 1 - f, params.MajorInset, slots.Major, params.MajorEvery);
  }
  CancelPoint();
  // Must come last: it covers the middle of every mark line, which runs right across the image.
  CopyBlock(&source, {0, 0, source.Width() - 1, source.Height() - 1}, {f, f}, d.get());
  return d;
}

}  // namespace pellow
