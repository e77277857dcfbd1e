#pragma once
// Whole-file input and output on disk, with failures carried as errors that name the file
// and give the system's reason.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// An input/output failure after a file was opened, or a write that could not be done.
class EInOutError : public std::runtime_error {
 public:
  EInOutError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// "Cannot write NAME: REASON" / "Cannot read NAME: REASON" for a system error code.
std::string WriteFailureText(const std::string& fileName, int code);
std::string ReadFailureText(const std::string& fileName, int code);

bool FileExists(const std::string& fileName);  // a regular file (or a link to one) is there
bool CanOpenForReading(const std::string& fileName);

// Reads a file piece by piece in order, through one buffer: `piece` gets each and returns false
// to stop early. Returns false when the file cannot be opened (a folder cannot); a failure
// while reading throws EInOutError.
bool ReadFileChunks(const std::string& fileName, const std::function<bool(std::string_view)>& piece);

// Writes a file in one piece. Without append a regular file is replaced through a temporary
// file beside it and a rename, so a failed write leaves the old file whole; devices and pipes
// are written in place; the name "-" is standard output. Returns 0, or the system's error code
// when the file cannot be opened; a failure after it was opened throws EInOutError.
int WriteWholeFile(const std::string& fileName, std::string_view contents, bool append);

// As WriteWholeFile, for output produced in pieces: `produce` is called with a sink that takes
// each piece in order.
using TChunkSink = std::function<void(std::string_view)>;
int WriteFileStreamed(const std::string& fileName, bool append, const std::function<void(const TChunkSink&)>& produce);

// The folder part of a file name: cut after its last "/", so it ends with "/"; empty when the
// name holds none.
std::string FolderOf(const std::string& fileName);

// The folder of the running program (FolderOf its full file name): where file dialogs start.
std::string ProgramDir();

// Whether two paths name the same file (used to refuse writing over an input).
bool SameFile(const std::string& a, const std::string& b);
