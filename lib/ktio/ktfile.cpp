#include "ktfile.h"

#include "ktio.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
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

EInOutError OutOfMemoryReadingError(const std::string& fileName) {
  const std::string reason = "not enough memory";
  return {"Not enough memory to read " + fileName, fileName, reason};
}

std::string OutOfMemoryText() { return "Not enough memory to build the output"; }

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

// Collects small pieces into large writes; a piece that is a large write already goes out as
// it is, without being copied.
class TBufferedFd {
 public:
  TBufferedFd(int fd, std::string fileName) : fd_(fd), fileName_(std::move(fileName)) { buf_.reserve(kSize); }
  void Put(std::string_view s) {
    if (buf_.size() + s.size() > kSize || (s.size() >= kLarge && !buf_.empty())) Flush();
    if (s.size() >= kLarge) {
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
  static constexpr std::size_t kLarge = 1 << 16;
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

// Writes the file `name` in place; failures name `fileName`, the name the user gave.
void WriteInPlace(const std::string& name, const std::string& fileName, bool append,
                  const std::function<void(const TChunkSink&)>& produce) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  TFd fd(::open(name.c_str(), flags, 0666));
  if (fd.Get() < 0) throw WriteError(fileName, errno);
  Produce(fd.Get(), fileName, produce);
  CloseOrThrow(fd, fileName);
}

// The folder a name is in; "." for a bare name.
std::string FolderOrDot(const std::string& name) {
  const std::string folder = FolderOf(name);
  return folder.empty() ? "." : folder;
}

// The descriptor of this process that a name stands for (/proc/self/fd/N, /dev/fd/N, or the
// same folder spelt otherwise); -1 for any other name.
int DescriptorNamed(const std::string& name) {
  const std::string_view number = std::string_view(name).substr(FolderOf(name).size());
  int fd = -1;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), fd);
  if (number.empty() || result.ec != std::errc() || result.ptr != number.data() + number.size() || fd < 0) return -1;
  struct stat folder {};
  if (::stat(FolderOrDot(name).c_str(), &folder) != 0) return -1;
  for (const char* own : {"/proc/self/fd", "/proc/thread-self/fd"}) {
    struct stat st {};
    if (::stat(own, &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino) return fd;
  }
  return -1;
}

// Whether the kernel, with fs.protected_symlinks on, follows the link `name` (whose own status
// is `link`): in a sticky folder that everyone may write, only a link of the caller or of the
// folder's owner. So no one can plant a link in /tmp for another user to write through.
bool MayFollow(const std::string& name, const struct stat& link) {
  struct stat folder {};
  if (::stat(FolderOrDot(name).c_str(), &folder) != 0) return true;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The name a chain of links ends at, whether or not a file is there; the name itself when it
// is no link. A name of one of this process's descriptors ends the chain. With `guarded`, a
// link that the kernel's protection of shared folders would not follow is refused.
std::string EndOfLinks(const std::string& fileName, bool guarded) {
  constexpr int kMaxHops = 40;  // the kernel's limit
  std::string name = fileName;
  for (int hops = 0; hops <= kMaxHops; ++hops) {
    struct stat link {};
    if (DescriptorNamed(name) >= 0 || ::lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return name;
    if (guarded && !MayFollow(name, link)) throw WriteError(fileName, EACCES);
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(name, ec);
    if (ec) throw WriteError(fileName, ec.value());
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
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
  return ::open(FolderOrDot(folder).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

// Whether the file system has no unnamed temporary files, after OpenUnnamed failed.
bool NoUnnamedFiles() { return errno == EOPNOTSUPP || errno == EISDIR; }

// The new file takes the old one's owner and group: as root both, otherwise the group where the
// user belongs to it (the system refuses the rest, and the file is then the user's). Then the
// old mode, which a change of owner may have cut the set-id bits of.
void TakeOwnerAndMode(int fd, const struct stat* old, mode_t mode) {
  if (old != nullptr) {
    const int refused = ::fchown(fd, ::geteuid() == 0 ? old->st_uid : static_cast<uid_t>(-1), old->st_gid);
    (void)refused;
  }
  ::fchmod(fd, mode);
}

// Replaces the file `name` (`old` its status, null when there is none) by a complete new one.
void WriteReplacing(const std::string& name, const std::string& fileName, const struct stat* old,
                    const std::function<void(const TChunkSink&)>& produce) {
  const std::string folder = FolderOf(name);
  const mode_t mode = old != nullptr ? (old->st_mode & 07777) : NewFileMode();

  TFd unnamed(OpenUnnamed(folder, mode));
  if (unnamed.Get() >= 0) {
    TakeOwnerAndMode(unnamed.Get(), old, mode);
    Produce(unnamed.Get(), fileName, produce);
    NameAndReplace(unnamed.Get(), folder, name, fileName);
    CloseOrThrow(unnamed, fileName);
    return;
  }
  if (!NoUnnamedFiles()) throw WriteError(fileName, errno);

  TPendingFile pending;
  std::string temporary;
  TFd named(CreateNamed(folder, pending, temporary));
  if (named.Get() < 0) throw WriteError(fileName, errno);
  try {
    TakeOwnerAndMode(named.Get(), old, mode);
    Produce(named.Get(), fileName, produce);
    CloseOrThrow(named, fileName);
    if (::rename(temporary.c_str(), name.c_str()) != 0) throw WriteError(fileName, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

// Whether an existing regular file is written in place rather than replaced: replacing would
// cut it from its other names, or the folder does not let this user replace it, though the user
// may write the file (as the shell and cp write it).
bool WrittenInPlace(const std::string& name, const struct stat& file) {
  if (file.st_nlink > 1) return true;
  const std::string folder = FolderOrDot(name);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return true;
  // In a sticky folder only the file's owner, the folder's owner and root may replace it.
  struct stat dir {};
  const uid_t me = ::geteuid();
  return me != 0 && ::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && file.st_uid != me &&
         dir.st_uid != me;
}

// A scratch file without a name in the temporary folder, or -1 (errno says why).
int OpenScratch() {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  const std::string folder = (ec ? std::filesystem::path("/tmp") : temp).string() + "/";
  const int fd = OpenUnnamed(folder, 0600);
  if (fd >= 0 || !NoUnnamedFiles()) return fd;
  TPendingFile pending;
  std::string name;
  const int named = CreateNamed(folder, pending, name);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

// Copies the whole of `from`, from its start, to `to`.
void CopyAll(int from, int to, const std::string& fileName) {
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::sendfile(to, from, &offset, kChunk);
    if (n == 0) return;
    if (n < 0 && errno != EINTR) throw WriteError(fileName, errno);
  }
}

// Writes the file `name` in place, once the whole result is ready in a scratch file, so that a
// failure on the way leaves the file as it was.
void WriteInPlaceWhenReady(const std::string& name, const std::string& fileName,
                           const std::function<void(const TChunkSink&)>& produce) {
  TFd scratch(OpenScratch());
  if (scratch.Get() < 0) throw WriteError(fileName, errno);
  Produce(scratch.Get(), fileName, produce);
  TFd file(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (file.Get() < 0) throw WriteError(fileName, errno);
  CopyAll(scratch.Get(), file.Get(), fileName);
  CloseOrThrow(file, fileName);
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
  const std::string name = EndOfLinks(fileName, true);
  if (const int fd = DescriptorNamed(name); fd >= 0) {
    // Through the descriptor itself, as "-": opening its name again would start a new file
    // over one that the shell redirected, and lose what is already in it.
    if (::fcntl(fd, F_GETFD) < 0) throw WriteError(fileName, errno);
    Produce(fd, fileName, produce);
    return;
  }
  struct stat st {};
  const bool exists = ::stat(name.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw WriteError(fileName, EISDIR);
  if (append || (exists && !S_ISREG(st.st_mode))) {
    WriteInPlace(name, fileName, append, produce);
    return;
  }
  // Replacing goes through the folder, which would let anyone who may write there replace a
  // file they may not write.
  if (exists && ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) throw WriteError(fileName, errno);
  if (exists && WrittenInPlace(name, st)) {
    WriteInPlaceWhenReady(name, fileName, produce);
  } else {
    WriteReplacing(name, fileName, exists ? &st : nullptr, produce);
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

namespace {

// One spelling for a name, whether or not its file is there yet: the links at its end followed
// (to a target that is not there too), then its folder resolved in full (links, dots, relative
// to the current folder) and its last part put back.
std::string ResolvedName(const std::string& fileName) {
  std::string name = fileName;
  try {
    name = EndOfLinks(fileName, false);
  } catch (const EInOutError&) {
    // A loop of links: the name as given.
  }
  std::string folder = FolderOrDot(name);
  std::string last = name.substr(FolderOf(name).size());
  if (last.empty() || last == "." || last == "..") {
    folder = name;
    last.clear();
  }
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::canonical(folder, ec);
  if (ec) resolved = std::filesystem::absolute(folder, ec).lexically_normal();
  return (resolved / last).string();
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) || ResolvedName(a) == ResolvedName(b);
}
