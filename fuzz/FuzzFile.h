#pragma once
// For readers that take a file name: the input goes into one in-memory file made once per
// process and rewritten for every run, so no run touches the disk or leaves a file behind.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "ktio/IoError.h"

// The name under which the reader finds `size` bytes of `data`.
inline const std::string& FuzzInputFile(const std::uint8_t* data, std::size_t size) {
  static const int fd = ::memfd_create("fuzz-input", 0);
  static const std::string name = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  return name;
}

// Runs a reader that takes a file name on `size` bytes of `data`: false when it throws
// EInOutError, as the readers do for a file that opens but cannot be read (a damaged gzip
// stream), naming the file; the window and the headless runner show that message.
template <typename F>
bool ReadFuzzInput(const std::uint8_t* data, std::size_t size, F&& read) {
  const std::string& name = FuzzInputFile(data, size);
  try {
    read(name);
    return true;
  } catch (const EInOutError& e) {
    Check(std::string(e.what()).find(name) != std::string::npos);
    return false;
  }
}
