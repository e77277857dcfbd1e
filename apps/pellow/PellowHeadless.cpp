#include "PellowHeadless.h"

#include <functional>
#include <vector>

#include "Pellow.h"
#include "ktcli/Headless.h"

namespace pellow {

namespace {
// "RRGGBB" in web order to a colour value with red in the low byte.
std::optional<std::uint32_t> WebColour(const std::string& text) {
  // The test for six hex digits also keeps std::stoul from throwing, and from accepting a sign,
  // leading blanks or a 0x prefix.
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
  const auto rgb = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
  // Swaps the outer bytes and keeps green: FF8000 is read as 0xFF8000 and becomes 0x0080FF.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// A colour value as "RRGGBB".
std::string WebText(std::uint32_t colour) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned shift : {0u, 8u, 16u}) {
    const unsigned byte = (colour >> shift) & 0xFF;
    text += {kHex[byte >> 4], kHex[byte & 0xF]};
  }
  return text;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

std::string RecolouredText(std::uint64_t pixels) {
  const bool one = pixels == 1;
  return std::to_string(pixels) + (one ? " pixel of the image uses" : " pixels of the image use") +
         " palette slots 10 to 12 and " + (one ? "takes" : "take") +
         " the frame and mark colours (--keep-colours keeps their colours)";
}

// A text option: the edit's initial text unless given; given, it is one change of the edit,
// checked as the window checks it.
struct TEditOption {
  const char* name;
  const char* help;
  std::string* text;
  std::function<void(TPellow&)> check;
  // Set when the option is registered; its count later tells whether the user gave it.
  CLI::Option* option = nullptr;
};
// What the command line holds; every default is the window's, as TFrameInputs starts. It stays
// where it is made: its edits point into it.
struct TOptions {
  TFrameInputs in;
  std::string frameColour = WebText(in.frameColour);
  std::string majorColour = WebText(in.majorColour);
  std::string minorColour = WebText(in.minorColour);
  bool noFrame = false;
  bool keepColours = false;
  bool swatch = false;
  std::string out;
  std::string input;
  std::vector<TEditOption> edits;
};

void AddOptions(CLI::App& app, TOptions& o) {
  TFrameInputs& in = o.in;
  o.edits = {
      {"--frame-size", "\"Frame Sz\"", &in.frameSizeText, [&in](TPellow& p) { p.CheckWholeEdit(in.frameSizeText); }},
      {"--first-mark", "\"1st Mark\"", &in.firstMarkText,
       [&in](TPellow& p) { p.CheckFirstMarkEdit(in.firstMarkText); }},
      {"--major-every", "\"Major Mark Every\"", &in.majorEveryText,
       [&in](TPellow& p) { p.CheckWholeEdit(in.majorEveryText); }},
      {"--minor-every", "\"Minor Mark Every\"", &in.minorEveryText,
       [&in](TPellow& p) { p.CheckWholeEdit(in.minorEveryText); }},
      {"--major-length", "\"Major Mark Length\"", &in.majorLengthText,
       [&in](TPellow& p) { p.CheckLengthEdit(in.majorLengthText, in.frameSizeText); }},
      {"--minor-length", "\"Minor Mark Length\"", &in.minorLengthText,
       [&in](TPellow& p) { p.CheckLengthEdit(in.minorLengthText, in.frameSizeText); }},
  };
  for (auto& e : o.edits) e.option = app.add_option(e.name, *e.text, e.help)->capture_default_str();
  app.add_option("--frame-colour", o.frameColour, "\"Frame Col\" as RRGGBB")->capture_default_str();
  app.add_option("--major-colour", o.majorColour, "\"Major Mark Col\" as RRGGBB")->capture_default_str();
  app.add_option("--minor-colour", o.minorColour, "\"Minor Mark Col\" as RRGGBB")->capture_default_str();
  app.add_flag("--major,!--no-major", in.useMajor, "\"Use Major Marks\" (default " + OnOff(in.useMajor) + ")");
  app.add_flag("--minor,!--no-minor", in.useMinor, "\"Use Minor Marks\" (default " + OnOff(in.useMinor) + ")");
  CLI::Option* noFrameOption = app.add_flag("--no-frame", o.noFrame, "Save the loaded image without making a frame");
  app.add_flag("--keep-colours", o.keepColours,
               "Keep every pixel's colour: the frame and mark colours go into the three highest palette slots "
               "that no pixel uses, not into 10 to 12 (whose pixels take them otherwise, as stderr then says)")
      ->excludes(noFrameOption);
  app.add_flag("--swatch", o.swatch, "Save the 16 x 16 view of the palette (\"Check Pal\")");
  app.add_option("-o,--output", o.out, "Output BMP file, - for standard output")->required()->check(ktcli::NotEmpty());
  app.add_option("input", o.input, "8-bit BMP file, by name and not compressed")->required();
  ktcli::SetExample(app, "pellow --frame-size 12 --major-every 25 --major-length 8 -o gel-framed.bmp gel.bmp");
}

// The window's buttons in its order, the dialogs answered from the command line; whether the
// image was written.
bool Run(TPellow& pellow, TQueuedUiHost& host, const TOptions& o) {
  host.QueueFile(o.input);
  pellow.LoadBmp();
  for (const auto& e : o.edits) {
    if (e.option->count() > 0) e.check(pellow);
  }
  if (!o.noFrame) {
    // Without previous parameters to fall back on, unreadable ones stop the run.
    if (!pellow.MakeFrameFromLoaded(o.in, o.keepColours)) return false;
    const std::uint64_t changed = o.keepColours ? 0 : RecolouredPixels(*pellow.Loaded(), pellow.Params());
    if (changed > 0) host.ShowMessage(RecolouredText(changed));
  }
  if (o.swatch) pellow.CheckPal();
  host.QueueFile(o.out);
  pellow.SaveBmp();
  return true;
}

}  // namespace

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "pellow");
  TOptions o;
  AddOptions(app, o);
  if (const auto code = ktcli::Parse(app, argc, argv, "pellow", kVersion)) return *code;
  const std::pair<const std::string*, std::uint32_t*> colours[] = {
      {&o.frameColour, &o.in.frameColour}, {&o.majorColour, &o.in.majorColour}, {&o.minorColour, &o.in.minorColour}};
  for (const auto& [text, value] : colours) {
    const auto colour = WebColour(*text);
    if (!colour) return ktcli::UsageError(app, "pellow", "a colour is six hex digits RRGGBB, not " + *text);
    *value = *colour;
  }

  TQueuedUiHost host("pellow");
  if (!ktcli::CheckFiles(host, {o.input}, {o.out})) return ktcli::kExitMessage;
  TPellow pellow(host);
  bool written = false;
  RunGuarded(host, [&] { written = Run(pellow, host, o); });
  // Warnings after which the image was still written leave the exit status 0.
  return written ? ktcli::kExitDone : ktcli::ExitStatus(host);
}

}  // namespace pellow
