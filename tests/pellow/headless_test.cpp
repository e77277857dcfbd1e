/*
 * Runs the pellow program as a child process and checks what a command-line user gets: the exit
 * code, the text on stderr or stdout and the output file. The fixture saves a 4 x 3 picture in a
 * temporary directory, Run turns the arguments into one shell line, and Output loads the result
 * for comparison by palette index and colour. In these tests exit code 0 means the run finished,
 * even with warnings, 1 that no image was written, and 2 that the command line itself was refused.
 * The memory test bypasses the shell and spawns the program directly, so that the figure belongs
 * to that process alone.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "PellowFixtures.h"
#include "TestFiles.h"
#include "ktImage/ktBmp.h"
#include "ktio/InputFile.h"

namespace {

using pellow_test::Picture;
using pellow_test::Source43;

class PellowHeadless : public ::testing::Test {
 protected:
  void SetUp() override { Source43().SaveToFile(in_); }

  // Runs pellow with these arguments, each passed as it stands.
  TRunResult Run(const std::vector<std::string>& args) {
    // Quoting each word keeps blanks and odd characters in one argument: the value " 5" in a later
    // test must arrive with its leading blank.
    std::string line = ShellQuoted(ToolPath("pellow"));
    for (const auto& a : args) line.append(" ").append(ShellQuoted(a));
    return RunCommand(dir_, line);
  }

  TBitmap Output() const {
    TBitmap b;
    b.LoadFromFile(out_);
    return b;
  }

  // dir_ must stay declared before in_ and out_. Members are initialised in declaration order and
  // both names are built from it.
  TTempDir dir_;
  const std::string in_ = dir_ / "in.bmp";
  const std::string out_ = dir_ / "out.bmp";
};

TEST_F(PellowHeadless, FramesTheFourByThreeExample) {
  const auto r = Run({"--frame-size", "2", "--major-every", "2", "--major-length", "1", "-o", out_, in_});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  const TBitmap b = Output();
  EXPECT_EQ(Picture(b), pellow_test::kMajorEveryTwo);
  // Slots 10, 11 and 12 carry the frame, major mark and minor mark colours. The minor colour is
  // set here although no minor marks were asked for.
  EXPECT_EQ(b.Palette()[10], (TPaletteEntry{255, 255, 255, 0}));
  EXPECT_EQ(b.Palette()[11], (TPaletteEntry{0, 0, 0, 0}));
  EXPECT_EQ(b.Palette()[12], (TPaletteEntry{128, 128, 128, 0}));
  // An entry outside the three slots must come through unchanged. Index 20 is the source's
  // top-left pixel.
  EXPECT_EQ(b.Palette()[20], Source43().Palette()[20]);
}

TEST_F(PellowHeadless, OptionsSetTheControls) {
  // Every value differs from its neighbours where it can, so an option wired to the wrong control
  // shows in the picture or the palette. The colours are six hex digits in red, green, blue order,
  // and "0a0b0c" shows that small letters are accepted.
  const auto r = Run({"--frame-size",
                      "3",
                      "--first-mark",
                      "1",
                      "--major-every",
                      "2",
                      "--minor-every",
                      "1",
                      "--major-length",
                      "2",
                      "--minor-length",
                      "1",
                      "--minor",
                      "--frame-colour",
                      "102030",
                      "--major-colour",
                      "A0B0C0",
                      "--minor-colour",
                      "0a0b0c",
                      "-o",
                      out_,
                      in_});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const TBitmap b = Output();
  EXPECT_EQ(Picture(b), pellow_test::kMajorOverMinor);
  EXPECT_EQ(b.Palette()[10], (TPaletteEntry{0x10, 0x20, 0x30, 0}));
  EXPECT_EQ(b.Palette()[11], (TPaletteEntry{0xA0, 0xB0, 0xC0, 0}));
  EXPECT_EQ(b.Palette()[12], (TPaletteEntry{0x0A, 0x0B, 0x0C, 0}));
  // Without marks, the band alone.
  ASSERT_EQ(Run({"--frame-size", "1", "--no-major", "-o", out_, in_}).exitCode, 0);
  // A band of 1 around 4 x 3 pixels gives 6 columns and 5 rows.
  EXPECT_EQ(Picture(Output()), "FFFFFF\nFSSSSF\nFSSSSF\nFSSSSF\nFFFFFF\n");
}

TEST_F(PellowHeadless, DefaultsAreTheWindowsInitialValues) {
  ASSERT_EQ(Run({"-o", out_, in_}).exitCode, 0);
  const TBitmap b = Output();
  // 4 image columns and a frame of 5 on both sides: 4 + 2 * 5 = 14. Each picture row is then 15
  // characters with its line break, hence the factor 15 below.
  ASSERT_EQ(b.Width(), 14);
  // Frame 5, first mark 1, major marks of length 4 every 100: one at image row and column 0.
  const std::string picture = Picture(b);
  EXPECT_EQ(picture.substr(15 * 0, 14), "FFFFFFFFFFFFFF");
  // Image column 0 is output column 5. A mark of length 4 grows outwards from the image, so it
  // covers rows 4 down to 1 and leaves row 0 plain.
  EXPECT_EQ(picture.substr(15 * 1, 14), "FFFFFMFFFFFFFF");
  EXPECT_EQ(picture.substr(15 * 5, 14), "FMMMMSSSSMMMMF");
  EXPECT_EQ(picture.substr(15 * 6, 14), "FFFFFSSSSFFFFF");
}

TEST_F(PellowHeadless, EditWarningsGoToStderrAndTheRunGoesOn) {
  // With the default frame size of 5, a major length of 6 is one too long. A leading blank is
  // accepted, while a negative spacing is not a valid value. In the last row only the major length
  // exceeds the frame size of 3, so there is one warning, not two.
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--major-length", "6"}, "pellow: Value cannot be larger than Frame Size!\n"},
      {{"--first-mark", "0"}, "pellow: Value cannot be larger smaller than 1!\n"},
      {{"--minor-every", "-1"}, "pellow: Not a valid input value!\n"},
      {{"--minor-every", " 5"}, ""},
      {{"--frame-size", "3", "--major-length", "4", "--minor-length", "2"},
       "pellow: Value cannot be larger than Frame Size!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    // The file of the previous case must go first, or Exists below would pass without this run
    // having written anything.
    std::filesystem::remove(out_);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", out_, in_});
    const auto r = Run(args);
    EXPECT_EQ(r.exitCode, 0);  // the image was written
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(Exists(out_));
  }
  // A length above the frame size draws no marks of that family.
  Run({"--major-length", "6", "-o", out_, in_});
  EXPECT_EQ(Picture(Output()).find('M'), std::string::npos);
}

TEST_F(PellowHeadless, UnreadableParametersWriteNothing) {
  // The first message comes from checking the edit's text, the second from the refusal to build a
  // frame. Unlike the warnings above, this ends the run with code 1.
  const auto r = Run({"--frame-size", "abc", "-o", out_, in_});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "pellow: Not a valid input value!\npellow: Invalid input values\n");
  EXPECT_FALSE(Exists(out_));
}

TEST_F(PellowHeadless, RefusalsWriteNothing) {
  const std::string bad = dir_ / "bad.bmp";
  WriteText(bad, "BM");
  const std::string missing = dir_ / "missing.bmp";
  // Each case fails at a different stage: finding the file, reading its header, and checking the
  // frame size. For the last one the size is 2 * 100000 + 4 by 2 * 100000 + 3, and it has to be
  // refused with a message, not by a failed allocation.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{missing}, "pellow: Input file " + missing + " does not exist\n"},
      {{bad}, "pellow: Cannot load " + bad + ": the file header is truncated\n"},
      {{"--frame-size", "-2", in_},
       "pellow: Not a valid input value!\npellow: The frame size -2 is negative: no frame was made.\n"},
      {{"--frame-size", "100000", in_},
       "pellow: The frame size 100000 makes an image of 200004 x 200003 pixels, too large to make.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    std::vector<std::string> args = {"-o", out_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = Run(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(Exists(out_));
  }
}

// The warning comes on loading, the refusal only on framing. With --no-frame the run therefore
// succeeds, and the output must match the input byte for byte.
TEST_F(PellowHeadless, AnImageThatIsNot8BitIsSavedOnlyAsLoaded) {
  TBitmap rgb;
  rgb.SetWidth(2);
  rgb.SetHeight(1);
  rgb.ScanLine(0)[0] = 9;
  const std::string in24 = dir_ / "rgb.bmp";
  rgb.SaveToFile(in24);
  auto r = Run({"-o", out_, in24});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "pellow: Not an 8-bit image!!!\npellow: Only an 8-bit image can be framed.\n");
  EXPECT_FALSE(Exists(out_));
  r = Run({"--no-frame", "-o", out_, in24});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "pellow: Not an 8-bit image!!!\n");
  EXPECT_EQ(ReadText(out_), ReadText(in24));
}

TEST_F(PellowHeadless, AFourBitImageWarnsAndIsFramedWithExitZero) {
  const std::string in4 = dir_ / "four.bmp";
  pellow_test::FourBit(2, 15).SaveToFile(in4);
  const auto r = Run({"--frame-size", "1", "-o", out_, in4});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "pellow: Not an 8-bit image!!!\n");
  const TBitmap b = Output();
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  // With a frame of 1, output row 1, column 2 is image row 0, column 1. The result has one byte
  // per pixel, so the 4-bit index 15 is read straight from the byte.
  EXPECT_EQ(b.ScanLine(1)[2], 15);
}

// A pixel counts only if its slot's colour really changes. The three totals fit slots 10, 11 and
// 12 holding 3, 1 and 2 pixels: 1 + 2 = 3 with the default colours, 3 + 2 = 5 when slot 11 is
// given the colour it has, and 1 when slot 12 is.
TEST_F(PellowHeadless, PixelsInTheFrameSlotsAreToldOrKeptWithKeepColours) {
  const std::string in = dir_ / "slots.bmp";
  pellow_test::UsesFrameSlots().SaveToFile(in);
  // White over the white slot 10 changes nothing; slots 11 and 12 take black and grey.
  auto r = Run({"--frame-size", "1", "-o", out_, in});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err,
            "pellow: 3 pixels of the image use palette slots 10 to 12 and take the frame and mark colours "
            "(--keep-colours keeps their colours)\n");
  EXPECT_EQ(Output().Palette()[11], (TPaletteEntry{0, 0, 0, 0}));
  r = Run({"--frame-size", "1", "--frame-colour", "FFFFFE", "--major-colour", "B0644F", "-o", out_, in});
  EXPECT_EQ(r.err,
            "pellow: 5 pixels of the image use palette slots 10 to 12 and take the frame and mark colours "
            "(--keep-colours keeps their colours)\n");
  r = Run({"--frame-size", "1", "--minor-colour", "C0643F", "-o", out_, in});
  EXPECT_EQ(r.err,
            "pellow: 1 pixel of the image uses palette slots 10 to 12 and takes the frame and mark colours "
            "(--keep-colours keeps their colours)\n");

  r = Run({"--frame-size", "1", "--keep-colours", "-o", out_, in});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  const TBitmap kept = Output();
  // The frame colour moves to slot 253, so the corner pixel has that index and slot 11 keeps the
  // image's own colour.
  EXPECT_EQ(kept.ScanLine(0)[0], 253);
  EXPECT_EQ(kept.Palette()[253], (TPaletteEntry{255, 255, 255, 0}));
  EXPECT_EQ(kept.Palette()[11], pellow_test::UsesFrameSlots().Palette()[11]);

  // Every slot in use: refused, nothing written.
  TBitmap full = *NewBitmap8(256, 1);
  // One pixel for each of the 256 indexes, so that no slot is free.
  for (int i = 0; i < 256; ++i) full.ScanLine(0)[i] = static_cast<std::uint8_t>(i);
  full.SetPalette(TPalette(256));
  const std::string fullName = dir_ / "full.bmp";
  full.SaveToFile(fullName);
  std::filesystem::remove(out_);
  r = Run({"--keep-colours", "-o", out_, fullName});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "pellow: The image uses 256 of the 256 palette slots, leaving fewer than three for the frame and mark "
            "colours: no frame was made.\n");
  EXPECT_FALSE(Exists(out_));
  // Keeping colours has no meaning without a frame, so the pair is refused as a command line
  // error, with code 2 instead of 1.
  EXPECT_EQ(Run({"--keep-colours", "--no-frame", "-o", out_, in}).exitCode, 2);
}

TEST_F(PellowHeadless, SwatchSavesThePaletteView) {
  ASSERT_EQ(Run({"--swatch", "--frame-colour", "010203", "-o", out_, in_}).exitCode, 0);
  const TBitmap b = Output();
  ASSERT_EQ(b.Width(), 16);
  ASSERT_EQ(b.Height(), 16);
  // The swatch has one pixel per palette entry, 16 to a row, so column 10 of row 0 is index 10.
  EXPECT_EQ(b.ScanLine(0)[10], 10);
  EXPECT_EQ(b.Palette()[10], (TPaletteEntry{1, 2, 3, 0}));
  // Of the loaded image, unframed.
  ASSERT_EQ(Run({"--swatch", "--no-frame", "-o", out_, in_}).exitCode, 0);
  EXPECT_EQ(Output().Palette(), Source43().Palette());
}

TEST_F(PellowHeadless, OutputProblems) {
  // The output may not be an input, since writing it would replace the source picture.
  auto r = Run({"-o", in_, in_});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "pellow: Output file " + in_ + " is also an input\n");
  const std::string nowhere = dir_ / "no/out.bmp";
  r = Run({"-o", nowhere, in_});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "pellow: Cannot write " + nowhere + ": No such file or directory\n");
  r = Run({"--no-frame", "-o", "-", in_});
  EXPECT_EQ(r.exitCode, 0);
  // "-" sends the image to standard output. The bytes must equal the file's, so no message may be
  // mixed in.
  EXPECT_EQ(r.out, ReadText(in_));
}

// A few bytes of run-length data may declare a large image: an 8-bit RLE file of this size that
// ends at once, so every pixel is index 0.
std::string EmptyRleBmp(std::int32_t width, std::int32_t height) {
  std::string b;
  // Writes the low bytes of v first, the byte order of a BMP file, whatever the order of the
  // machine.
  auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The file header, the info header and 256 entries of 4 bytes: 14 + 40 + 1024 = 1078. The pixel
  // data adds 2 bytes, so the whole file is 1080 bytes long.
  const std::uint32_t dataAt = 14 + 40 + 256 * 4;
  b += "BM";
  put(dataAt + 2, 4), put(0, 4), put(dataAt, 4);
  put(40, 4), put(static_cast<std::uint32_t>(width), 4), put(static_cast<std::uint32_t>(height), 4);
  put(1, 2), put(8, 2), put(1, 4), put(2, 4), put(2835, 4), put(2835, 4), put(256, 4), put(0, 4);
  for (std::uint32_t i = 0; i < 256; ++i) put(i * 0x010101, 4);
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end.
  b += std::string("\0\1", 2);
  return b;
}

// The most memory one run of pellow held, in bytes.
std::int64_t PeakOfRun(const std::vector<std::string>& args) {
  std::vector<std::string> words = {ToolPath("pellow")};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so words must be complete before this loop and
  // stay unchanged until the spawn.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child. Figures for all children together would mix in
  // earlier runs.
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  // Linux gives ru_maxrss in units of 1024 bytes.
  return std::int64_t{usage.ru_maxrss} * 1024;
}

// The loaded image and the framed one are all that a run holds: a third copy of a large image
// would show at once in the peak, beyond what a tiny image's run needs.
TEST_F(PellowHeadless, ALargeImageIsHeldAtMostTwice) {
  // 8192 * 8192 pixels of one byte are 64 MiB. Two images take about 128 MiB and three about 192,
  // so the limit of 5 / 2 images, 160 MiB, lies between them with room on both sides.
  constexpr std::int32_t kSide = 8192;
  constexpr std::int64_t kImage = std::int64_t{kSide} * kSide;
  const std::string big = dir_ / "big.bmp";
  WriteText(big, EmptyRleBmp(kSide, kSide));
  const std::int64_t base = PeakOfRun({"-o", "/dev/null", in_});
  const std::int64_t peak = PeakOfRun({"-o", "/dev/null", big});
  ASSERT_GT(base, 0);
  ASSERT_GT(peak, base + kImage);  // the run did load and frame the image
  EXPECT_LT(peak - base, kImage * 5 / 2);
}

TEST_F(PellowHeadless, CommandLineErrorsAndInformation) {
  // In order: an unknown option, no input, no output, a colour of five digits and a colour with
  // letters that are not hex. The named files need not exist, as the code must be 2 before any of
  // them matters.
  const std::vector<std::vector<std::string>> wrong = {{"--bogus", "-o", "a.bmp", "x.bmp"},
                                                       {"-o", "a.bmp"},
                                                       {"x.bmp"},
                                                       {"--frame-colour", "12345", "-o", "a.bmp", "x.bmp"},
                                                       {"--minor-colour", "GG0000", "-o", "a.bmp", "x.bmp"}};
  for (const auto& args : wrong) {
    SCOPED_TRACE(args.front());
    const auto r = Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Usage"), std::string::npos);
  }
  auto r = Run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "pellow 0.01\n");
  r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--major-every"), std::string::npos);
}

}  // namespace
