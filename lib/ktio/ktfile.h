#pragma once
// Whole-file input and output on disk. Every failure is an EInOutError that names the file and
// gives the reason; its text is the message the user sees.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

class EInOutError : public std::runtime_error {
 public:
  EInOutError(const std::string& message, std::string fileName, std::string reason)
      : std::runtime_error(message), fileName_(std::move(fileName)), reason_(std::move(reason)) {}
  const std::string& FileName() const { return fileName_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string fileName_;
  std::string reason_;
};

// The failures, worded once for every tool: "Input file NAME does not exist" (a missing
// input), "Cannot read NAME: REASON", "Cannot write NAME: REASON" for a system error code.
EInOutError ReadError(const std::string& fileName, int code);
EInOutError WriteError(const std::string& fileName, int code);
// What is there but is neither a regular file nor a folder (a device, a FIFO, a socket).
EInOutError NotARegularFileError(const std::string& fileName);
// "Output file NAME is also an input".
std::string OutputIsInputText(const std::string& fileName);
// Running out of memory: "Not enough memory to read NAME" while a file is read, "Not enough
// memory to build the output" anywhere else.
EInOutError OutOfMemoryReadingError(const std::string& fileName);
std::string OutOfMemoryText();

// Runs `read`, which reads the file `fileName`: running out of memory on the way is an
// OutOfMemoryReadingError.
template <typename F>
decltype(auto) ReadingFile(const std::string& fileName, F&& read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryReadingError(fileName);
  }
}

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

// Writes a file, produced in pieces: `produce` is called with a sink that takes each piece in
// order. The name "-" is standard output, and a name of one of the program's descriptors
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written through that descriptor, as "-" is.
// Devices, pipes, sockets and appending are written in place. A link is followed, also one
// whose target does not exist yet, but only where the kernel's fs.protected_symlinks would
// follow it ("Permission denied" otherwise). A regular file is written into an unnamed
// temporary file in its folder that takes the name only when it is complete, so a failed or
// stopped write leaves the old file whole and nothing beside it; it keeps the old file's mode
// (and, as root, its owner and group). A file with other hard links, or one in a folder that
// does not let the user replace it, is written in place once the whole result is ready. An
// existing file that the user may not write is refused, as the shell refuses it. EInOutError
// on a failure.
using TChunkSink = std::function<void(std::string_view)>;
void WriteFileStreamed(const std::string& fileName, bool append, const std::function<void(const TChunkSink&)>& produce);

// As WriteFileStreamed, for contents held whole.
void WriteWholeFile(const std::string& fileName, std::string_view contents, bool append);

// Where the file system has no unnamed temporary files, a named one is used and removed when
// the program is stopped by SIGINT or SIGTERM. Tests turn the unnamed kind off to reach it.
void UseUnnamedTemporaryFiles(bool use);

// The folder part of a file name: cut after its last "/", so it ends with "/"; empty when the
// name holds none.
std::string FolderOf(const std::string& fileName);

// The folder of the running program (FolderOf its full file name): where file dialogs start.
std::string ProgramDir();

// Whether two paths name the same file, also one that is not there yet: the same file, or the
// same fully resolved folder and last name once the links at the end are followed (used to
// refuse writing over an input).
bool SameFile(const std::string& a, const std::string& b);
