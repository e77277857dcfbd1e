/*
 * Builds the texts of input and output failures and returns them, leaving the throw to the caller.
 * The error code comes in as an argument, so a caller can save errno before clean-up changes it.
 */
#include "IoError.h"

#include <cerrno>
#include <cstring>

EInOutError ReadError(const std::string& fileName, int code) {
  if (code == ENOENT) return EInOutError("Input file " + fileName + " does not exist");
  return EInOutError("Cannot read " + fileName + ": " + std::strerror(code));
}

EInOutError WriteError(const std::string& fileName, int code) {
  return EInOutError("Cannot write " + fileName + ": " + std::strerror(code));
}

EInOutError ScratchWriteError(const std::string& fileName, int code, const std::string& folder) {
  // Drops one closing slash for display, so "/tmp/" is shown as "/tmp", but "/" stays. The size
  // test also keeps back() off an empty string.
  const std::string shown = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  return EInOutError("Cannot write " + fileName + ": " + std::strerror(code) + " in the temporary folder " + shown);
}

EInOutError NotARegularFileError(const std::string& fileName) {
  return EInOutError("Cannot read " + fileName + ": not a regular file");
}

std::string OutputIsInputText(const std::string& fileName) { return "Output file " + fileName + " is also an input"; }

EInOutError OutOfMemoryReadingError(const std::string& fileName) {
  return EInOutError("Not enough memory to read " + fileName);
}

std::string OutOfMemoryText() { return "Not enough memory to build the output"; }
