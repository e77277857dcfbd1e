#include "Pellow.h"

#include "ktui/FileTypes.h"

namespace pellow {

TFileQuestion TPellow::BmpQuestion(std::string proposedName) const {
  TFileQuestion question;
  question.proposedName = std::move(proposedName);
  return OfTypes(question, {kBmpFiles});
}

bool TPellow::LoadBmp() {
  const auto name = host_.AskOpenFile(BmpQuestion({}));
  if (!name) return false;
  // Read into a new bitmap first: a file that cannot be read leaves the loaded image as it was.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromFile(*name);
  displayed_ = loaded_ = std::move(bitmap);
  note_ = {*name, {}};
  if (loaded_->PixelFormat() != TPixelFormat::pf8bit) host_.ShowError(kNot8Bit);
  return true;
}

bool TPellow::MakeFrameFromLoaded(const TFrameInputs& inputs, bool keepColours) {
  const bool allRead = ReadFrameParams(inputs, params_, host_);
  if (loaded_) {
    FramedSize(*loaded_, params_);  // a refused frame leaves the display as it was
    const TFrameSlots slots = keepColours ? FreeSlots(*loaded_) : TFrameSlots{};
    displayed_ = loaded_;  // the previous frame goes before the next one is made
    host_.RunWork([this, &slots] { displayed_ = MakeFrame(*loaded_, params_, slots); });
  }
  return allRead;
}

// The palette view keeps only the format and palette of the displayed image, never its pixels:
// a bitmap holding just those becomes the view, and the displayed image is left as it is.
void TPellow::CheckPal() {
  if (!displayed_) return;
  auto view = std::make_unique<TBitmap>();
  view->SetPixelFormat(displayed_->PixelFormat());
  if (IsIndexed(displayed_->PixelFormat())) view->SetPalette(displayed_->Palette());
  PaletteSwatch(*view);
  displayed_ = std::move(view);
}

void TPellow::SaveBmp() {
  if (!displayed_) return;
  TFileQuestion question = BmpQuestion(kProposedName);
  question.askOverwrite = true;
  const auto name = host_.AskSaveFile(question);
  if (!name) return;
  host_.RunWork([this, &name] { displayed_->SaveToFile(*name); });
  note_.Line =
      WroteLine(*name, std::to_string(displayed_->Width()) + " x " + std::to_string(displayed_->Height()) + " pixels");
}

void TPellow::About() { host_.ShowMessage(kAbout); }

std::optional<std::uint32_t> TPellow::PickColour() {
  const auto colour = host_.AskColour(lastColour_);
  if (colour) lastColour_ = *colour;
  return colour;
}

std::optional<std::int32_t> TPellow::EditValue(std::string_view text) {
  const auto v = FrameInt(text);
  if (!v || *v < 0) {
    host_.ShowError(kNotValid);
    return std::nullopt;
  }
  return v;
}

void TPellow::CheckWholeEdit(std::string_view text) { EditValue(text); }

void TPellow::CheckFirstMarkEdit(std::string_view text) {
  if (EditValue(text) == 0) host_.ShowError(kBelowOne);
}

void TPellow::CheckLengthEdit(std::string_view text, std::string_view frameSizeText) {
  const auto length = EditValue(text);
  // While "Frame Sz" holds no number there is nothing to compare with.
  const auto frameSize = FrameInt(frameSizeText);
  if (length && frameSize && *length > *frameSize) host_.ShowError(kAboveFrame);
}

}  // namespace pellow
