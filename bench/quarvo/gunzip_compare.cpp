// Decompresses a gzip file and throws the bytes away, through one of the two libraries that
// could read the tools' gzip inputs, so that a side-by-side run shows what each costs:
//   gunzip_compare stream FILE      the readers' own path: zlib, a megabyte at a time
//   gunzip_compare libdeflate FILE  the file read whole, each member decompressed in one call
// Prints the number of bytes decompressed.
#include <libdeflate.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ktio/ktinput.h"

namespace {

std::size_t ByStream(const std::string& file) {
  std::size_t total = 0;
  ReadInputChunks(file, [&total](std::string_view piece) {
    total += piece.size();
    return true;
  });
  return total;
}

// libdeflate needs the whole input and room for the whole output of a member, which the
// member's trailer tells (modulo 4 GB; enough for this comparison).
std::size_t ByLibdeflate(const std::string& file) {
  std::vector<char> in;
  TInputFile input(file);
  in.resize(input.Size());
  for (std::size_t done = 0; done < in.size();) done += input.Read(in.data() + done, in.size() - done);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  std::vector<char> out;
  std::size_t total = 0;
  for (std::size_t at = 0; at < in.size();) {
    // The trailer of the last member gives the size for a one-member file; otherwise grow.
    std::uint32_t declared = 0;
    std::memcpy(&declared, in.data() + in.size() - 4, 4);
    if (out.size() < declared) out.resize(declared);
    if (out.empty()) out.resize(1 << 20);
    std::size_t used = 0, made = 0;
    const libdeflate_result r =
        libdeflate_gzip_decompress_ex(d, in.data() + at, in.size() - at, out.data(), out.size(), &used, &made);
    if (r == LIBDEFLATE_INSUFFICIENT_SPACE) {
      out.resize(out.size() * 2);
      continue;
    }
    if (r != LIBDEFLATE_SUCCESS) {
      std::fprintf(stderr, "not a valid gzip file\n");
      std::exit(1);
    }
    total += made;
    at += used;
  }
  libdeflate_free_decompressor(d);
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gunzip_compare stream|libdeflate FILE\n");
    return 2;
  }
  const std::string how = argv[1];
  const std::size_t total = how == "libdeflate" ? ByLibdeflate(argv[2]) : ByStream(argv[2]);
  std::printf("%zu\n", total);
  return 0;
}
