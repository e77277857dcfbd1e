#pragma once
// The failures of reading and writing files, worded once for every tool. Every one is an
// EInOutError whose text is the message the user sees: it names the file and gives the reason.

#include <new>
#include <stdexcept>
#include <string>

class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The failures, worded once for every tool: "Input file NAME does not exist" (a missing
// input), "Cannot read NAME: REASON", "Cannot write NAME: REASON" for a system error code.
EInOutError ReadError(const std::string& fileName, int code);
EInOutError WriteError(const std::string& fileName, int code);
// Writing the scratch file in `folder` that an output's bytes go into first: "Cannot write NAME:
// REASON in the temporary folder FOLDER", so that a full $TMPDIR is not taken for a full disk.
EInOutError ScratchWriteError(const std::string& fileName, int code, const std::string& folder);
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
