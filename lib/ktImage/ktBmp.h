#pragma once
// Windows BMP files, our own reading and writing.
//
// Read: the 12-byte core header (OS/2 1.x), OS/2 2.x headers of 16 to 64 bytes, the 40-byte
// info header and its 52-, 56-, 108- (V4) and 124-byte (V5) successors; 1, 4, 8, 16, 24 and
// 32 bits per pixel; rows bottom-up or top-down; RLE8 and RLE4; channel masks for 16 and 32
// bits. A colour table shorter than the depth allows is taken as it is; its length also ends
// where the pixel data starts. Pixels that RLE data skips stay index 0; RLE runs that go on past
// the end of a row (into its padding, as some encoders write them) are cut there.
// Refused, with the reason: a signature other than "BM", truncated headers, masks or pixel data,
// a pixel data offset inside the headers or past the end, sizes of 0 or below, more than 256
// colours, a missing colour table, other depths, JPEG or PNG inside a BMP, OS/2 Huffman or
// RLE24 data, compressed top-down files, RLE data that goes past the last row, and images
// beyond TBitmap::kMaxPixelBytes.
//
// Written: uncompressed and bottom-up, in the bitmap's own depth. Indexed bitmaps carry their
// whole palette as the colour table; 16- and 32-bit ones with masks other than the defaults
// get a V4 header holding the masks, the others the 40-byte info header.

#include <stdexcept>
#include <string_view>

#include "ktImage.h"
#include "ktio/OutputFile.h"

// A file that is not a BMP this reader takes.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes a whole BMP file held in memory; the reason of a refusal is the exception's text.
TBitmap ReadBmp(std::string_view data);

// Encodes the bitmap as a BMP file, handing the bytes to `sink` in order.
void WriteBmp(const TBitmap& bitmap, const TChunkSink& sink);
