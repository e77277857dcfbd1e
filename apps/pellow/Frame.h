#pragma once
// Pellow's engine: the frame parameters read from the window's texts, and the framed image made
// from the loaded one.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ktImage/ktImage.h"
#include "ktui/TUiHost.h"

namespace pellow {

inline constexpr std::uint8_t FrameSlot = 10;
inline constexpr std::uint8_t MajorSlot = 11;
inline constexpr std::uint8_t MinorSlot = 12;

inline constexpr const char* kInvalidInputValues = "Invalid input values";

// Zero at program start; updated by every "Make Frame".
struct FrameParams {
  std::int32_t FrameSize = 0;
  std::uint32_t FrameColour = 0;
  std::uint32_t MajorColour = 0;
  std::uint32_t MinorColour = 0;
  std::int32_t FirstOffset = 0;
  std::int32_t MajorEvery = 0;
  std::int32_t MinorEvery = 0;
  std::int32_t MajorInset = 0;
  std::int32_t MinorInset = 0;
  bool UseMajor = false;
  bool UseMinor = false;
  friend bool operator==(const FrameParams&, const FrameParams&) = default;
};

// What the window's controls hold when "Make Frame" is pressed.
struct TFrameInputs {
  bool useMajor = true;
  bool useMinor = false;
  std::string frameSizeText = "5";
  std::uint32_t frameColour = 0xFFFFFF;
  std::uint32_t majorColour = 0x000000;
  std::uint32_t minorColour = 0x808080;
  std::string firstMarkText = "1";
  std::string majorEveryText = "100";
  std::string minorEveryText = "10";
  std::string majorLengthText = "4";
  std::string minorLengthText = "2";
};

// A typed whole number as a 32-bit signed value; none when it is no number or out of range.
std::optional<std::int32_t> FrameInt(std::string_view text);

// Updates `params` field by field; at the first text that is no number it shows "Invalid input
// values" once and stops, so that field and the later ones keep their values. Returns whether
// every text was read.
bool ReadFrameParams(const TFrameInputs& inputs, FrameParams& params, TUiHost& host);

// A frame that cannot be made; the text says why.
class EFrameRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The palette slots the band and the two families of marks are drawn with.
struct TFrameSlots {
  std::uint8_t Frame = FrameSlot;
  std::uint8_t Major = MajorSlot;
  std::uint8_t Minor = MinorSlot;
};

// How many of the source's pixels show another colour once framed with the colours in slots 10
// to 12: those that use one of these slots, where the source showed another colour.
std::uint64_t RecolouredPixels(const TBitmap& source, const FrameParams& params);

// The three highest slots that no pixel of the source uses, in rising order. Refuses
// (EFrameRefused) an image that leaves fewer than three free.
TFrameSlots FreeSlots(const TBitmap& source);

// The width and height of the framed image. Refuses (EFrameRefused) a source that is not
// palette-indexed, a negative frame size and a result too large to make.
std::pair<std::int32_t, std::int32_t> FramedSize(const TBitmap& source, const FrameParams& params);

// The source enlarged by the frame band with its marks, its colours in `slots`; the refusals of
// FramedSize.
std::unique_ptr<TBitmap> MakeFrame(const TBitmap& source, const FrameParams& params, const TFrameSlots& slots = {});

// One family of marks: full lines across the bitmap at start, start + step, ... up to end,
// `inset` pixels in from both edges. Nothing with a step below 1 (it would never end).
void HorzMarks(TBitmap& bitmap, std::int64_t start, std::int64_t end, std::int32_t inset, std::uint8_t index,
               std::int32_t step);
void VertMarks(TBitmap& bitmap, std::int64_t start, std::int64_t end, std::int32_t inset, std::uint8_t index,
               std::int32_t step);

}  // namespace pellow
