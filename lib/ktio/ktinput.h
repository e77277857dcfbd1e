#pragma once
// The inputs that the text readers take, as pipelines and archives hand them over: a file by
// name or "-" for standard input, its bytes plain or gzip-compressed. Gzip is told by the first
// two bytes, whatever the name; members one after another (as bgzip writes them) are read whole,
// and a plain input passes byte for byte. Failures are EInOutError, naming the input: standard
// input as "standard input".

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "InputFile.h"

// One input, open for reading.
class TTextInput {
 public:
  explicit TTextInput(const std::string& fileName);  // EInOutError when it cannot be read
  ~TTextInput();
  TTextInput(const TTextInput&) = delete;
  TTextInput& operator=(const TTextInput&) = delete;

  // About how many bytes reading will give, for making room ahead: a plain file's size, the
  // size a gzip file's last member declares (never more than deflate can expand the file to);
  // 0 when nothing tells (a pipe).
  std::uint64_t ExpectedSize() const { return expected_; }
  // Hands over the bytes piece by piece in order, decompressed; `piece` returns false to stop
  // early. EInOutError on a failure: "Cannot read NAME: not a valid gzip file" for compressed
  // data that is damaged, cut short or followed by anything but another member; "Not enough
  // memory to read NAME" when memory runs out on the way, in `piece` too.
  void ReadChunks(const std::function<bool(std::string_view)>& piece);

 private:
  void ReadPieces(const std::function<bool(std::string_view)>& piece);

  std::string name_;
  std::unique_ptr<TInputFile> file_;
  std::uint64_t expected_ = 0;
};

// The bytes of an input, as TTextInput::ReadChunks gives them.
void ReadInputChunks(const std::string& fileName, const std::function<bool(std::string_view)>& piece);
