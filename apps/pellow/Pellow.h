#pragma once
// Pellow's handlers, free of any window: the loaded image, the displayed one, the frame
// parameters and the last colour chosen live as long as the program.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Frame.h"
#include "ToolInfo.h"
#include "ktImage/ktImage.h"
#include "ktui/TUiHost.h"
#include "ktui/WorkNote.h"

namespace pellow {

inline constexpr const char* kProposedName = "output.bmp";
inline constexpr const char* kNot8Bit = "Not an 8-bit image!!!";
inline constexpr const char* kNotValid = "Not a valid input value!";
inline constexpr const char* kBelowOne = "Value cannot be larger smaller than 1!";
inline constexpr const char* kAboveFrame = "Value cannot be larger than Frame Size!";

class TPellow {
 public:
  explicit TPellow(TUiHost& host) : host_(host) {}

  // "Load BMP". Returns whether a file was loaded and put on display.
  bool LoadBmp();
  // "Make Frame": reads the parameters, then frames the loaded image whatever that reported.
  // Returns whether every parameter was read. The frame's colours go into slots 10 to 12, or,
  // with keepColours, into the highest slots no pixel of the image uses, so that every pixel
  // keeps its colour (refused when fewer than three are free).
  bool MakeFrameFromLoaded(const TFrameInputs& inputs, bool keepColours = false);
  void CheckPal();  // "Check Pal"
  void SaveBmp();   // "Save BMP"
  void About();     // "(c)"
  // A click on a colour panel: the colour dialog, starting at the colour chosen last.
  std::optional<std::uint32_t> PickColour();

  // The checks made on every change of an edit.
  void CheckWholeEdit(std::string_view text);                                   // "Frame Sz", the spacings
  void CheckFirstMarkEdit(std::string_view text);                               // "1st Mark"
  void CheckLengthEdit(std::string_view text, std::string_view frameSizeText);  // the mark lengths

  const TBitmap* Loaded() const { return loaded_.get(); }
  const TBitmap* Displayed() const { return displayed_.get(); }
  const FrameParams& Params() const { return params_; }
  // The loaded image's file; what the last save wrote.
  const TWorkNote& Note() const { return note_; }

 private:
  // The value of a non-negative whole-number edit; warns and gives none otherwise.
  std::optional<std::int32_t> EditValue(std::string_view text);
  TFileQuestion BmpQuestion(std::string proposedName) const;

  TUiHost& host_;
  // The displayed image is the loaded one itself until a frame or the palette view replaces it:
  // a large image is held once, and framed it is held at most twice.
  std::shared_ptr<const TBitmap> loaded_;
  std::shared_ptr<const TBitmap> displayed_;
  TWorkNote note_;
  FrameParams params_;
  std::uint32_t lastColour_ = 0;
};

}  // namespace pellow
