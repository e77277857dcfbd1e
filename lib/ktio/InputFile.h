#pragma once
// The input side of files on disk: whether an input is there, and opening it for reading
// without ever waiting. Failures are the EInOutErrors of IoError.h.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "IoError.h"

// Something is there under the name (a link is followed): the one test of "exists". Whether it
// can be read is CheckInputFile's to say, with the reason.
bool Exists(const std::string& fileName);
// The name "-" stands for standard input where a tool reads text; messages call it "standard
// input" (InputName), and it is there whenever a file would be (InputExists).
bool IsStandardInput(const std::string& fileName);
std::string InputName(const std::string& fileName);
bool InputExists(const std::string& fileName);
bool CanOpenForReading(const std::string& fileName);

// An input file, open for reading. Only a regular file is taken by name, and opening never
// waits: a FIFO is refused at once instead of waiting for a writer.
class TInputFile {
 public:
  explicit TInputFile(const std::string& fileName);  // EInOutError when it cannot be read
  // Standard input, whatever it is (a pipe, a terminal, a file), from where it stands; messages
  // name it "standard input". EInOutError when it is closed or a folder.
  static std::unique_ptr<TInputFile> StandardInput();
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  bool Regular() const { return regular_; }
  std::uint64_t Size() const { return size_; }  // at opening, from where reading starts; 0 unless regular
  // Reads up to `size` bytes; 0 at the end of the file. EInOutError on a failure.
  std::size_t Read(char* buffer, std::size_t size);
  // Reads up to `size` bytes at `offset` from where reading starts, without moving on; regular
  // files only.
  std::size_t ReadAt(char* buffer, std::size_t size, std::uint64_t offset);

 private:
  TInputFile(int fd, std::string fileName);

  int fd_;
  std::string fileName_;
  bool regular_ = true;
  std::uint64_t start_ = 0;
  std::uint64_t size_ = 0;
};

// Throws the EInOutError that reading the file, or standard input for "-", would meet at its
// start, if any. Reads nothing, so standard input is still whole afterwards.
void CheckInputFile(const std::string& fileName);
