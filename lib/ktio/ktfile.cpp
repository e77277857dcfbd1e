#include "ktfile.h"

#include "ktio.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

EInOutError ReadError(const std::string& fileName, int code) {
  if (code == ENOENT) return {"Input file " + fileName + " does not exist", fileName, std::strerror(code)};
  return {"Cannot read " + fileName + ": " + std::strerror(code), fileName, std::strerror(code)};
}

EInOutError WriteError(const std::string& fileName, int code) {
  return {"Cannot write " + fileName + ": " + std::strerror(code), fileName, std::strerror(code)};
}

EInOutError NotARegularFileError(const std::string& fileName) {
  const std::string reason = "not a regular file";
  return {"Cannot read " + fileName + ": " + reason, fileName, reason};
}

std::string OutputIsInputText(const std::string& fileName) { return "Output file " + fileName + " is also an input"; }

bool FileExists(const std::string& fileName) {
  struct stat st {};
  return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsStandardInput(const std::string& fileName) { return fileName == "-"; }

std::string InputName(const std::string& fileName) { return IsStandardInput(fileName) ? "standard input" : fileName; }

bool InputExists(const std::string& fileName) { return IsStandardInput(fileName) || FileExists(fileName); }

TInputFile::TInputFile(const std::string& fileName) : fileName_(fileName) {
  // Without O_NONBLOCK opening a FIFO would wait for a writer.
  fd_ = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw ReadError(fileName, errno);
  struct stat st {};
  const int code = ::fstat(fd_, &st) != 0 ? errno : 0;
  if (code == 0 && S_ISREG(st.st_mode)) {
    size_ = static_cast<std::uint64_t>(st.st_size);
    return;
  }
  ::close(fd_);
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
  std::unique_ptr<TInputFile> file(new TInputFile(fd, name));
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw ReadError(name, errno);
  if (S_ISDIR(st.st_mode)) throw ReadError(name, EISDIR);
  file->regular_ = S_ISREG(st.st_mode);
  if (file->regular_) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    file->start_ = at > 0 ? static_cast<std::uint64_t>(at) : 0;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    file->size_ = size > file->start_ ? size - file->start_ : 0;
  }
  return file;
}

TInputFile::~TInputFile() { ::close(fd_); }

std::size_t TInputFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EAGAIN) {
      // A pipe that its maker left non-blocking: wait for data as a blocking read would.
      pollfd ready{};
      ready.fd = fd_;
      ready.events = POLLIN;
      ::poll(&ready, 1, -1);
      continue;
    }
    if (errno != EINTR) throw ReadError(fileName_, errno);
  }
}

std::size_t TInputFile::ReadAt(char* buffer, std::size_t size, std::uint64_t offset) {
  for (;;) {
    const ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(start_ + offset));
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw ReadError(fileName_, errno);
  }
}

void CheckInputFile(const std::string& fileName) {
  if (IsStandardInput(fileName)) {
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

namespace {

void WriteAll(int fd, std::string_view data, const std::string& fileName) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw WriteError(fileName, errno);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Collects small pieces into large writes.
class TBufferedFd {
 public:
  TBufferedFd(int fd, std::string fileName) : fd_(fd), fileName_(std::move(fileName)) { buf_.reserve(kSize); }
  void Put(std::string_view s) {
    if (buf_.size() + s.size() > kSize) Flush();
    if (s.size() >= kSize) {
      WriteAll(fd_, s, fileName_);
    } else {
      buf_.append(s);
    }
  }
  void Flush() {
    WriteAll(fd_, buf_, fileName_);
    buf_.clear();
  }

 private:
  static constexpr std::size_t kSize = 1 << 20;
  int fd_;
  std::string fileName_;
  std::string buf_;
};

// Owns a descriptor: closed on every way out.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return fd_; }
  // Closes now, for the error that a close can report.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

void Produce(int fd, const std::string& fileName, const std::function<void(const TChunkSink&)>& produce) {
  TBufferedFd out(fd, fileName);
  produce([&out](std::string_view s) { out.Put(s); });
  out.Flush();
}

void CloseOrThrow(TFd& fd, const std::string& fileName) {
  if (fd.Close() != 0) throw WriteError(fileName, errno);
}

void WriteInPlace(const std::string& fileName, bool append, const std::function<void(const TChunkSink&)>& produce) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  TFd fd(::open(fileName.c_str(), flags, 0666));
  if (fd.Get() < 0) throw WriteError(fileName, errno);
  Produce(fd.Get(), fileName, produce);
  CloseOrThrow(fd, fileName);
}

// The name a chain of links ends at, whether or not a file is there; the name itself when it
// is no link.
std::string LinkTarget(const std::string& fileName) {
  std::string name = fileName;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(name, ec)) return name;
    const std::filesystem::path to = std::filesystem::read_symlink(name, ec);
    if (ec) return name;
    name = to.is_absolute() ? to.string() : FolderOf(name) + to.string();
  }
  throw WriteError(fileName, ELOOP);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// A short random name, so that the longest name the file system takes still has room beside it.
std::string TemporaryName(const std::string& folder) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[8] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::memcpy(bytes, &now, sizeof bytes);
  }
  std::string name = folder + ".kt-";
  for (const unsigned char b : bytes) name.push_back(kLetters[b % (sizeof kLetters - 1)]);
  return name;
}

std::atomic<bool> gUnnamedTemporaries{true};

// While it lives, SIGINT and SIGTERM remove the named temporary file of the write in progress
// before the program ends as the signal would have ended it. One write at a time: a second
// waits.
class TPendingFile {
 public:
  TPendingFile() : lock_(mutex_) {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) Install(i);
  }
  ~TPendingFile() {
    Clear();
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      if (installed_[i]) ::sigaction(kSignals[i], &saved_[i], nullptr);
    }
  }
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  // The name to remove, set before the file is made.
  void Set(const std::string& name) {
    active_ = 0;
    std::strncpy(name_, name.c_str(), sizeof name_ - 1);
    active_ = 1;
  }
  void Clear() { active_ = 0; }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM};

  void Install(std::size_t i) {
    ::sigaction(kSignals[i], nullptr, &saved_[i]);
    // A program that ignores the signal goes on, and so must its file.
    if (saved_[i].sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }

  static void OnSignal(int signal) {
    if (active_ != 0) ::unlink(name_);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      if (kSignals[i] == signal) ::sigaction(signal, &saved_[i], nullptr);
    }
    ::raise(signal);
  }

  static inline std::mutex mutex_;
  static inline char name_[PATH_MAX + 1] = {};
  static inline volatile std::sig_atomic_t active_ = 0;
  static inline struct sigaction saved_[std::size(kSignals)] = {};
  std::lock_guard<std::mutex> lock_;
  bool installed_[std::size(kSignals)] = {};
};

// Gives the complete unnamed file `fd` the name `target`: linked under a short free name first
// (a link cannot replace a file), then renamed over the target.
void NameAndReplace(int fd, const std::string& folder, const std::string& target, const std::string& fileName) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  TPendingFile pending;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName(folder);
    pending.Set(name);
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      throw WriteError(fileName, errno);
    }
    if (::rename(name.c_str(), target.c_str()) != 0) {
      const int code = errno;
      ::unlink(name.c_str());
      throw WriteError(fileName, code);
    }
    return;
  }
  throw WriteError(fileName, EEXIST);
}

// A new named file in `folder`, its name in `name`.
int CreateNamed(const std::string& folder, TPendingFile& pending, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(folder);
    pending.Set(name);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// An unnamed temporary file in `folder`, or -1 when the file system has none (errno then tells
// any other failure).
int OpenUnnamed(const std::string& folder, mode_t mode) {
  if (!gUnnamedTemporaries) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

void WriteReplacing(const std::string& fileName, const std::function<void(const TChunkSink&)>& produce) {
  const std::string target = LinkTarget(fileName);
  const std::string folder = FolderOf(target);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // Replacing goes through the folder, which would let anyone who may write there replace a
  // file they may not write.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw WriteError(fileName, errno);
  const mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();

  TFd unnamed(OpenUnnamed(folder, mode));
  if (unnamed.Get() >= 0) {
    ::fchmod(unnamed.Get(), mode);
    Produce(unnamed.Get(), fileName, produce);
    NameAndReplace(unnamed.Get(), folder, target, fileName);
    CloseOrThrow(unnamed, fileName);
    return;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR) throw WriteError(fileName, errno);

  TPendingFile pending;
  std::string name;
  TFd named(CreateNamed(folder, pending, name));
  if (named.Get() < 0) throw WriteError(fileName, errno);
  try {
    ::fchmod(named.Get(), mode);
    Produce(named.Get(), fileName, produce);
    CloseOrThrow(named, fileName);
    if (::rename(name.c_str(), target.c_str()) != 0) throw WriteError(fileName, errno);
  } catch (...) {
    ::unlink(name.c_str());
    throw;
  }
}

}  // namespace

void UseUnnamedTemporaryFiles(bool use) { gUnnamedTemporaries = use; }

void WriteFileStreamed(const std::string& fileName, bool append,
                       const std::function<void(const TChunkSink&)>& produce) {
  if (fileName.empty()) throw WriteError(fileName, ENOENT);
  if (fileName == "-") {
    Produce(STDOUT_FILENO, "standard output", produce);
    return;
  }
  struct stat st {};
  const bool exists = ::stat(fileName.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw WriteError(fileName, EISDIR);
  if (append || (exists && !S_ISREG(st.st_mode))) {
    WriteInPlace(fileName, append, produce);
  } else {
    WriteReplacing(fileName, produce);
  }
}

void WriteWholeFile(const std::string& fileName, std::string_view contents, bool append) {
  WriteFileStreamed(fileName, append, [contents](const TChunkSink& sink) { sink(contents); });
}

std::string FolderOf(const std::string& fileName) {
  const std::uint32_t p = CharPosBack('/', fileName, static_cast<std::uint32_t>(fileName.size()));
  return fileName.substr(0, p);
}

std::string ProgramDir() {
  std::error_code ec;
  return FolderOf(std::filesystem::read_symlink("/proc/self/exe", ec).string());
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  const auto ca = std::filesystem::weakly_canonical(a, ec);
  const auto cb = std::filesystem::weakly_canonical(b, ec);
  return !ec && ca == cb;
}
