/*
 * Opens inputs by name or from standard input and reads them through one owned descriptor, which
 * the destructor closes. Either way of opening settles the kind, start and size once, and later
 * reads rely on them. Interrupted reads are tried again, and other failures become exceptions that
 * name the input.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Cancel.h"

bool Exists(const std::string& fileName) {
  struct stat st {};
  return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0;
}

bool IsStandardInput(const std::string& fileName) { return fileName == "-"; }

std::string InputName(const std::string& fileName) { return IsStandardInput(fileName) ? "standard input" : fileName; }

bool InputExists(const std::string& fileName) { return IsStandardInput(fileName) || Exists(fileName); }

TInputFile::TInputFile(const std::string& fileName) : fileName_(fileName) {
  // Without O_NONBLOCK opening a FIFO would wait for a writer.
  fd_ = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw ReadError(fileName, errno);
  struct stat st {};
  // errno is kept here because the close below may change it.
  const int code = ::fstat(fd_, &st) != 0 ? errno : 0;
  if (code == 0 && S_ISREG(st.st_mode)) {
    size_ = static_cast<std::uint64_t>(st.st_size);
    return;
  }
  ::close(fd_);
  // This test comes first: after a failed fstat, `st` says nothing about the kind of file.
  if (code != 0) throw ReadError(fileName, code);
  if (S_ISDIR(st.st_mode)) throw ReadError(fileName, EISDIR);
  throw NotARegularFileError(fileName);
}

TInputFile::TInputFile(int fd, std::string fileName) : fd_(fd), fileName_(std::move(fileName)) {}

std::unique_ptr<TInputFile> TInputFile::StandardInput() {
  const std::string name = InputName("-");
  // A descriptor of its own, so that closing it leaves standard input open.
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) throw ReadError(name, errno);
  // Owned from here on, so the throws below close the duplicate.
  std::unique_ptr<TInputFile> file(new TInputFile(fd, name));
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw ReadError(name, errno);
  if (S_ISDIR(st.st_mode)) throw ReadError(name, EISDIR);
  file->regular_ = S_ISREG(st.st_mode);
  if (file->regular_) {
    // The duplicate shares its position with standard input, which may be partly read already. At
    // byte 100 of a 250-byte file, start_ is 100 and size_ 150; a position past the end gives 0
    // instead of wrapping round.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    file->start_ = at > 0 ? static_cast<std::uint64_t>(at) : 0;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    file->size_ = size > file->start_ ? size - file->start_ : 0;
  }
  return file;
}

TInputFile::~TInputFile() { ::close(fd_); }

std::size_t TInputFile::Read(char* buffer, std::size_t size) {
  CancelPoint();
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EAGAIN) {
      // A pipe that its maker left non-blocking: wait for data as a blocking read would.
      pollfd ready{};
      ready.fd = fd_;
      ready.events = POLLIN;
      ::poll(&ready, 1, -1);
      // The result of poll is not looked at: after data, a hang-up or a signal alike, the next
      // read decides.
      continue;
    }
    if (errno != EINTR) throw ReadError(fileName_, errno);
  }
}

std::size_t TInputFile::ReadAt(char* buffer, std::size_t size, std::uint64_t offset) {
  for (;;) {
    // Offsets count from start_: with start_ 100, offset 10 reads from byte 110.
    const ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(start_ + offset));
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw ReadError(fileName_, errno);
  }
}

void CheckInputFile(const std::string& fileName) {
  if (IsStandardInput(fileName)) {
    // The object is dropped at once, which closes only the duplicate.
    TInputFile::StandardInput();
  } else {
    const TInputFile file(fileName);
  }
}

bool CanOpenForReading(const std::string& fileName) {
  try {
    CheckInputFile(fileName);
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}
