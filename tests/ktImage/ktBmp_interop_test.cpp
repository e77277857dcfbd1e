// Our BMP files read back identically in Pillow and ImageMagick, and theirs read identically in
// ours. CTest runs it through tests/support/needs_tools.sh, which skips it where either is not
// installed.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "ktImage/ktBmp.h"
#include "ktio/InputFile.h"

namespace {

const std::string kScript = std::string(KT_SOURCE_DIR) + "/tests/ktImage/interop.py";

// A Python that has Pillow, or empty.
std::string PythonWithPillow(const TTempDir& dir) {
  // The first interpreter whose "import PIL" exits with 0 wins, so the system's Python still
  // serves when the one found on the PATH lacks Pillow.
  for (const char* python : {"python3", "/usr/bin/python3"}) {
    if (RunCommand(dir, std::string(python) + " -c 'import PIL'").exitCode == 0) return python;
  }
  return {};
}

// Three bytes a pixel, red first, the form in which the decoded .rgb files are compared. The
// shifts drop the top byte of each 0xAARRGGBB value.
std::string Rgb(const TBitmap& b) {
  std::string bytes;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(b.Width()));
  for (std::int32_t y = 0; y < b.Height(); ++y) {
    b.RowToRgb(y, row.data());
    for (const std::uint32_t p : row)
      bytes += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
  }
  return bytes;
}

// ScanLine holds one index per byte at 1 and 4 bits too, so Width() bytes are the whole row
// without any padding.
std::string Indices(const TBitmap& b) {
  std::string bytes;
  for (std::int32_t y = 0; y < b.Height(); ++y)
    bytes.append(reinterpret_cast<const char*>(b.ScanLine(y)), static_cast<std::size_t>(b.Width()));
  return bytes;
}

std::string PaletteRgb(const TBitmap& b) {
  std::string bytes;
  for (const auto& e : b.Palette())
    bytes += {static_cast<char>(e.peRed), static_cast<char>(e.peGreen), static_cast<char>(e.peBlue)};
  return bytes;
}

// The sizes must agree first, since the loop indexes b by the length of a. The casts matter where
// char is signed: 0xFF and 0x00 would otherwise count as -1 and 0, one apart, and pass.
void ExpectWithinOne(const std::string& a, const std::string& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_LE(std::abs(static_cast<std::uint8_t>(a[i]) - static_cast<std::uint8_t>(b[i])), 1) << "byte " << i;
  }
}

// The 4-bit value 0xA becomes 0xA0 by a shift and 0xAA by repeating its bits; both leave 0xA0
// under the mask.
void ExpectSameHighNibbles(const std::string& a, const std::string& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i] & 0xF0, b[i] & 0xF0) << "byte " << i;
}

class BmpInterop : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test starts with an empty
  // python_.
  void SetUp() override {
    python_ = PythonWithPillow(dir_);
    ASSERT_FALSE(python_.empty()) << "no python3 with Pillow (python3-pil)";
  }

  // Has to run before ExpectBothRead, which looks beside each BMP for the decoded results
  // (.im.rgb, .pil.rgb and so on). One call takes all the files; the names are quoted for the
  // shell.
  void Decode(const std::vector<std::string>& files) {
    std::string command = python_ + " " + ShellQuoted(kScript) + " decode";
    for (const auto& f : files) command.append(" ").append(ShellQuoted(f));
    const auto r = RunCommand(dir_, command);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  // What both read from `file` against what we hold.
  void ExpectBothRead(const std::string& file, const TBitmap& b) {
    SCOPED_TRACE(file);
    // Chosen by the file's name alone: a 4-4-4-4 file named otherwise would be held to exact
    // equality below.
    if (file.find("argb4444") != std::string::npos) {
      // ImageMagick widens 4-bit channels by a shift, we repeat the bits: the high halves agree.
      // Pillow reads no 16-bit layout with alpha.
      ExpectSameHighNibbles(ReadText(file + ".im.rgb"), Rgb(b));
      // Pillow's refusal is itself expected, so the test fails here once Pillow reads such a file.
      EXPECT_TRUE(Exists(file + ".pil.err"));
      return;
    }
    EXPECT_EQ(ReadText(file + ".im.rgb"), Rgb(b)) << "ImageMagick";
    // For a 5-bit 4, Pillow gives 4 * 255 / 31 = 32, while repeating the bits gives (4 << 3) | (4
    // >> 2) = 33.
    if (b.PixelFormat() == TPixelFormat::pf16bit) {
      // Pillow widens 5- and 6-bit channels as v * 255 / max rounded down; ImageMagick and we
      // repeat the bits. The two differ by at most 1.
      ExpectWithinOne(ReadText(file + ".pil.rgb"), Rgb(b));
    } else {
      EXPECT_EQ(ReadText(file + ".pil.rgb"), Rgb(b)) << "Pillow";
    }
    // Equal colours could hide renumbered indices, so where Pillow's indices are there, they and
    // the palette are compared as well.
    if (Exists(file + ".pil.idx")) {
      EXPECT_EQ(ReadText(file + ".pil.idx"), Indices(b));
      // Only our entries are compared, three bytes each: 16 colours take the first 48 bytes, and
      // whatever follows in Pillow's palette is ignored.
      EXPECT_EQ(ReadText(file + ".pil.pal").substr(0, 3 * b.Palette().size()), PaletteRgb(b));
    }
  }

  TTempDir dir_;
  std::string python_;
};

// A test image whose palette has three different channel patterns, so that swapped channels show:
// entry 10 is 70, 245, 31. The casts wrap the larger products, red of entry 37 being 259 - 256 =
// 3.
TBitmap Indexed(TPixelFormat format, std::int32_t w, std::int32_t h, int colours) {
  TBitmap b;
  b.SetPixelFormat(format);
  b.SetWidth(w);
  b.SetHeight(h);
  TPalette palette(static_cast<std::size_t>(colours));
  for (int i = 0; i < colours; ++i) {
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(i * 3 + 1), 0};
  }
  b.SetPalette(palette);
  for (std::int32_t y = 0; y < h; ++y) {
    // The remainder keeps each index inside the palette: x = 2, y = 1 gives 13, which is 1 with
    // two colours.
    for (std::int32_t x = 0; x < w; ++x) b.ScanLine(y)[x] = static_cast<std::uint8_t>((x * 5 + y * 3) % colours);
  }
  return b;
}

// Fills whole rows bytewise, whatever the channels are: byte 6 of row 2 is 174 + 106 = 280, cut to
// 24. The masks are left alone for 24-bit images, which have none.
TBitmap Direct(TPixelFormat format, std::int32_t w, std::int32_t h, const TChannelMasks& masks) {
  TBitmap b;
  b.SetPixelFormat(format);
  b.SetWidth(w);
  b.SetHeight(h);
  if (format != TPixelFormat::pf24bit) b.SetMasks(masks);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t i = 0; i < b.RowBytes(); ++i) b.ScanLine(y)[i] = static_cast<std::uint8_t>(i * 29 + y * 53);
  }
  return b;
}

TEST_F(BmpInterop, OurFilesReadBackIdentically) {
  // The framed 4 x 3 example with its 256-colour palette, and one of every depth we write.
  TBitmap framed = Indexed(TPixelFormat::pf8bit, 8, 7, 256);
  // Several widths leave rows that BMP must pad to a multiple of 4 bytes: 13 pixels of 8 bits pad
  // to 16, 11 of 4 bits take 6 and pad to 8, 19 of 1 bit take 3 and pad to 4, and 7 of 24 bits
  // take 21 and pad to 24.
  const struct {
    const char* name;
    TBitmap bitmap;
  } cases[] = {
      {"8bit", framed},
      {"8bit-odd-width", Indexed(TPixelFormat::pf8bit, 13, 5, 200)},
      {"4bit", Indexed(TPixelFormat::pf4bit, 11, 3, 16)},
      {"1bit", Indexed(TPixelFormat::pf1bit, 19, 4, 2)},
      {"24bit", Direct(TPixelFormat::pf24bit, 7, 3, {})},
      {"32bit", Direct(TPixelFormat::pf32bit, 5, 3, DefaultMasks(TPixelFormat::pf32bit))},
      {"16bit-555", Direct(TPixelFormat::pf16bit, 6, 3, DefaultMasks(TPixelFormat::pf16bit))},
      {"16bit-565", Direct(TPixelFormat::pf16bit, 6, 3, {0xF800, 0x07E0, 0x001F, 0})},
  };
  std::vector<std::string> files;
  for (const auto& c : cases) {
    files.push_back(dir_ / (std::string(c.name) + ".bmp"));
    c.bitmap.SaveToFile(files.back());
  }
  Decode(files);
  // files was filled in the order of cases, so one index serves both.
  for (std::size_t i = 0; i < files.size(); ++i) ExpectBothRead(files[i], cases[i].bitmap);
}

TEST_F(BmpInterop, PellowsFrameReadsBackInPillow) {
  const std::string in = dir_ / "in.bmp";
  const std::string out = dir_ / "out.bmp";
  Indexed(TPixelFormat::pf8bit, 4, 3, 256).SaveToFile(in);
  const auto r =
      RunCommand(dir_, ShellQuoted(ToolPath("pellow")) + " --frame-size 2 --major-every 2 --major-length 1 -o " +
                           ShellQuoted(out) + " " + ShellQuoted(in));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Decode({out});
  TBitmap framed;
  framed.LoadFromFile(out);
  // A frame of 2 on either side: 4 + 2 * 2 = 8.
  ASSERT_EQ(framed.Width(), 8);
  ASSERT_EQ(framed.Palette().size(), 256u);
  ExpectBothRead(out, framed);
}

TEST_F(BmpInterop, TheirFilesReadIdenticallyInOurs) {
  const auto r = RunCommand(dir_, python_ + " " + ShellQuoted(kScript) + " make " + ShellQuoted(dir_.Path().string()));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    if (entry.path().extension() == ".bmp") files.push_back(entry.path().string());
  }
  // Without a lower bound, a script that made nothing would pass, as the loop below would have
  // nothing to check.
  ASSERT_GE(files.size(), 16u);
  Decode(files);
  for (const auto& file : files) {
    TBitmap b;
    b.LoadFromFile(file);
    ExpectBothRead(file, b);
  }
}

}  // namespace
