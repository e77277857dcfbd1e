#include "ktinput.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace {

constexpr unsigned char kGzipMagic[] = {0x1f, 0x8b};
// Pieces are read and handed over a megabyte at a time, plain ones in smaller pieces: small
// enough to stay in the core's cache from the read that fills them to the reader that takes
// them.
constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr std::size_t kPlainPiece = std::size_t{1} << 17;
// Deflate makes at most about this many bytes of one: a bound on what a file's trailer may
// claim.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

bool IsGzipHead(const char* head, std::size_t size) {
  return size >= 2 && static_cast<unsigned char>(head[0]) == kGzipMagic[0] &&
         static_cast<unsigned char>(head[1]) == kGzipMagic[1];
}

// Reads until `size` bytes are there or the input ends (a pipe may hand over one byte at a time).
std::size_t ReadUpTo(TInputFile& file, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t n = file.Read(buffer + done, size - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

// zlib's stream state, ended on every way out.
class TInflater {
 public:
  TInflater() {
    // 16 + the largest window: gzip framing only, so that anything else is refused.
    if (inflateInit2(&z_, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~TInflater() { inflateEnd(&z_); }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;
  z_stream* operator->() { return &z_; }
  z_stream* get() { return &z_; }

 private:
  z_stream z_{};
};

EInOutError NotValidGzipError(const std::string& fileName) {
  return EInOutError("Cannot read " + InputName(fileName) + ": not a valid gzip file");
}

}  // namespace

TTextInput::TTextInput(const std::string& fileName)
    : name_(fileName),
      file_(IsStandardInput(fileName) ? TInputFile::StandardInput() : std::make_unique<TInputFile>(fileName)) {
  if (!file_->Regular()) return;
  const std::uint64_t size = file_->Size();
  expected_ = size;
  char head[2];
  if (file_->ReadAt(head, sizeof head, 0) != sizeof head || !IsGzipHead(head, sizeof head) || size < 4) return;
  // A gzip file ends with the size of its last member's data, modulo 4 GB: the whole data when
  // the file is one member, as most are.
  unsigned char tail[4] = {};
  file_->ReadAt(reinterpret_cast<char*>(tail), sizeof tail, size - sizeof tail);
  std::uint64_t declared = 0;
  for (int i = 3; i >= 0; --i) declared = declared << 8 | std::uint64_t{tail[i]};
  expected_ = std::min(declared, size * kMaxDeflateRatio);
}

TTextInput::~TTextInput() = default;

void TTextInput::ReadChunks(const std::function<bool(std::string_view)>& piece) {
  ReadingFile(InputName(name_), [&] { ReadPieces(piece); });
}

void TTextInput::ReadPieces(const std::function<bool(std::string_view)>& piece) {
  // A small file is read through a buffer of its own size (one byte more, to meet the end at
  // once); a pipe, whose size nothing tells, through a megabyte, of which plain bytes use a
  // piece's worth.
  const auto size =
      file_->Regular() ? static_cast<std::size_t>(std::clamp<std::uint64_t>(file_->Size() + 1, 4096, kChunk)) : kChunk;
  const auto in = std::make_unique_for_overwrite<char[]>(size);
  std::size_t n = ReadUpTo(*file_, in.get(), sizeof kGzipMagic);
  if (!IsGzipHead(in.get(), n)) {
    const std::size_t plain = std::min(size, kPlainPiece);
    n += file_->Read(in.get() + n, plain - n);
    while (n > 0 && piece(std::string_view(in.get(), n))) n = file_->Read(in.get(), plain);
    return;
  }

  TInflater z;
  const auto out = std::make_unique_for_overwrite<char[]>(kChunk);
  z->next_in = reinterpret_cast<Bytef*>(in.get());
  z->avail_in = static_cast<uInt>(n);
  bool memberEnded = false;  // the last member read to its end, and nothing of another begun
  bool outputFull = false;   // zlib may hold more output for the input it has
  for (;;) {
    if (z->avail_in == 0 && !outputFull) {
      n = file_->Read(in.get(), size);
      if (n == 0) break;
      z->next_in = reinterpret_cast<Bytef*>(in.get());
      z->avail_in = static_cast<uInt>(n);
    }
    z->next_out = reinterpret_cast<Bytef*>(out.get());
    z->avail_out = static_cast<uInt>(kChunk);
    const int result = inflate(z.get(), Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      // Another member may follow; anything else after it is refused by the header check.
      if (inflateReset(z.get()) != Z_OK) throw NotValidGzipError(name_);
      memberEnded = true;
    } else if (result == Z_OK) {
      memberEnded = false;
    } else if (result == Z_MEM_ERROR) {
      throw std::bad_alloc();
    } else if (result != Z_BUF_ERROR) {
      throw NotValidGzipError(name_);
    }
    outputFull = z->avail_out == 0;
    const std::size_t made = kChunk - z->avail_out;
    if (made > 0 && !piece(std::string_view(out.get(), made))) return;
  }
  // Input that ends inside a member was cut short.
  if (!memberEnded) throw NotValidGzipError(name_);
}

void ReadInputChunks(const std::string& fileName, const std::function<bool(std::string_view)>& piece) {
  TTextInput(fileName).ReadChunks(piece);
}
