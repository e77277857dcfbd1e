#include "OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>

#include "Cancel.h"
#include "FileNames.h"
#include "IoError.h"

namespace {

// What a failure to write names: the file the user gave, and the scratch folder where its bytes
// go first, where they do.
struct TWriteTarget {
  TWriteTarget(std::string name, std::string scratch = {})
      : fileName(std::move(name)), scratchFolder(std::move(scratch)) {}
  EInOutError Error(int code) const {
    return scratchFolder.empty() ? WriteError(fileName, code) : ScratchWriteError(fileName, code, scratchFolder);
  }

  std::string fileName;
  std::string scratchFolder;
};

void WriteAll(int fd, std::string_view data, const TWriteTarget& target) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw target.Error(errno);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Collects small pieces into large writes. A large piece goes straight to the file, after the
// small ones before it, so the pieces of writers that gather their own (the document writers)
// are not copied twice: a copy of a piece made on another core costs more than the write saved.
class TBufferedFd {
 public:
  TBufferedFd(int fd, const TWriteTarget& target) : fd_(fd), target_(target) {}
  void Put(std::string_view s) {
    if (s.size() >= kDirectWriteBytes) {
      Flush();
      WriteAll(fd_, s, target_);
      return;
    }
    if (buf_.size() + s.size() > kSize) Flush();
    if (buf_.capacity() < kSize) buf_.reserve(kSize);
    buf_.append(s);
  }
  void Flush() {
    if (buf_.empty()) return;
    WriteAll(fd_, buf_, target_);
    buf_.clear();
  }

 private:
  static constexpr std::size_t kSize = 1 << 20;
  int fd_;
  const TWriteTarget& target_;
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

void Produce(int fd, const TWriteTarget& target, const std::function<void(const TChunkSink&)>& produce) {
  TBufferedFd out(fd, target);
  // Stopping is looked at once a megabyte: pieces may be a few bytes each.
  constexpr std::size_t kCancelEvery = std::size_t{1} << 20;
  std::size_t sinceCheck = kCancelEvery;
  produce([&out, &sinceCheck](std::string_view s) {
    sinceCheck += s.size();
    if (sinceCheck >= kCancelEvery) {
      sinceCheck = 0;
      CancelPoint();
    }
    out.Put(s);
  });
  CancelPoint();  // the last chance to stop before the file takes its name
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

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The names of temporary files: ".kt-" and eight of these letters, short so that the longest name
// the file system takes still has room beside it.
constexpr std::string_view kTemporaryPrefix = ".kt-";
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporaryLetters = 8;

bool IsTemporaryName(std::string_view name) {
  return name.size() == kTemporaryPrefix.size() + kTemporaryLetters &&
         name.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix &&
         name.find_first_not_of(kLetters, kTemporaryPrefix.size()) == std::string_view::npos;
}

// A random temporary name in `folder`.
std::string TemporaryName(const std::string& folder) {
  unsigned char bytes[kTemporaryLetters] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::memcpy(bytes, &now, sizeof bytes);
  }
  std::string name = folder + std::string(kTemporaryPrefix);
  for (const unsigned char b : bytes) name.push_back(kLetters[b % (sizeof kLetters - 1)]);
  return name;
}

std::atomic<bool> gUnnamedTemporaries{true};

// The signals by which a user stops a program: from the keyboard, by kill, by closing the terminal.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// While it lives, `handler` takes the place of what the stop signals do, except where the program
// ignores one (it goes on, and so must its file). One at a time in the program: a second waits.
class TStopHandler {
 public:
  explicit TStopHandler(void (*handler)(int)) : lock_(mutex_) {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      ::sigaction(kStopSignals[i], nullptr, &saved_[i]);
      if (saved_[i].sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = handler;
      action.sa_flags = SA_RESTART;
      sigemptyset(&action.sa_mask);
      installed_[i] = ::sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
  }
  ~TStopHandler() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      if (installed_[i]) ::sigaction(kStopSignals[i], &saved_[i], nullptr);
    }
  }
  TStopHandler(const TStopHandler&) = delete;
  TStopHandler& operator=(const TStopHandler&) = delete;

  // Puts back what `signal` did before and does it.
  static void ActAsBefore(int signal) {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      if (kStopSignals[i] == signal) ::sigaction(signal, &saved_[i], nullptr);
    }
    ::raise(signal);
  }

 private:
  static inline std::mutex mutex_;
  static inline struct sigaction saved_[std::size(kStopSignals)] = {};
  std::lock_guard<std::mutex> lock_;
  bool installed_[std::size(kStopSignals)] = {};
};

// While it lives, a stop signal removes the named temporary file of the write in progress before
// the program ends as the signal would have ended it.
class TPendingFile {
 public:
  TPendingFile() : handler_(&OnSignal) {}
  ~TPendingFile() { Clear(); }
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
  static void OnSignal(int signal) {
    if (active_ != 0) ::unlink(name_);
    TStopHandler::ActAsBefore(signal);
  }

  static inline char name_[PATH_MAX + 1] = {};
  static inline volatile std::sig_atomic_t active_ = 0;
  TStopHandler handler_;
};

// While it lives, a stop signal waits: it takes effect once the bytes are all in the file, so
// that a stopped in-place write leaves the old file or the new one, never a mix.
class THeldStops {
 public:
  THeldStops() : handler_(&OnSignal) { held_ = 0; }
  ~THeldStops() {
    const int signal = held_;
    if (signal != 0) TStopHandler::ActAsBefore(signal);
  }
  THeldStops(const THeldStops&) = delete;
  THeldStops& operator=(const THeldStops&) = delete;

 private:
  static void OnSignal(int signal) {
    if (held_ == 0) held_ = signal;
  }

  static inline volatile std::sig_atomic_t held_ = 0;
  TStopHandler handler_;
};

// Gives the complete unnamed file `fd` the name `target`: linked under a short free name first
// (a link cannot replace a file), then renamed over the target.
void NameAndReplace(int fd, const std::string& folder, const std::string& target, const std::string& fileName) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  // Held open, the old file outlives its name: freeing its blocks, which can take longer than
  // the rename itself, waits until the new file has the name.
  const TFd old(::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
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

// A temporary file that is being written is locked (flock) while its writer lives, so that a
// leftover of a writer killed outright (SIGKILL, a crash, a power cut) can be told from a write
// in progress, whoever writes it.
void MarkInProgress(int fd) {
  const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
  (void)locked;  // a file system without locks: its leftovers stay
}

// Removes the temporary files in `folder` that killed writers of this user left: only names of
// the temporary pattern, only regular files of this user, only files no live writer holds. A
// file written to in the last seconds is left too: a named one is made a moment before its
// writer can lock it.
void RemoveLeftovers(const std::string& folder) {
  constexpr time_t kQuietSeconds = 5;
  DIR* dir = ::opendir(FolderOrDot(folder).c_str());
  if (dir == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const TFd file(::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    struct stat named {};
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid() || now - opened.st_mtime < kQuietSeconds ||
        ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    if (::fstatat(::dirfd(dir), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino) {
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

// Starts writing the new file's bytes out to the disk before it is named: a file system that
// flushes a file renamed over another (ext4 does) then has little left to do, and the name a
// killed writer can leave lasts microseconds instead of the time to flush.
void StartFlushing(int fd) {
  const int started = ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  (void)started;  // only ever a speed-up
}

// Replaces the file `name` (`old` its status, null when there is none) by a complete new one.
void WriteReplacing(const std::string& name, const std::string& fileName, const struct stat* old,
                    const std::function<void(const TChunkSink&)>& produce) {
  const std::string folder = FolderOf(name);
  const mode_t mode = old != nullptr ? (old->st_mode & 07777) : NewFileMode();

  TFd unnamed(OpenUnnamed(folder, mode));
  if (unnamed.Get() >= 0) {
    MarkInProgress(unnamed.Get());
    TakeOwnerAndMode(unnamed.Get(), old, mode);
    Produce(unnamed.Get(), fileName, produce);
    if (old != nullptr) StartFlushing(unnamed.Get());
    NameAndReplace(unnamed.Get(), folder, name, fileName);
    CloseOrThrow(unnamed, fileName);
    RemoveLeftovers(folder);
    return;
  }
  if (!NoUnnamedFiles()) throw WriteError(fileName, errno);

  TPendingFile pending;
  std::string temporary;
  TFd named(CreateNamed(folder, pending, temporary));
  if (named.Get() < 0) throw WriteError(fileName, errno);
  try {
    MarkInProgress(named.Get());
    // The lock lives as long as a descriptor of the file: this one holds it until it is named.
    const TFd lockHolder(::dup(named.Get()));
    TakeOwnerAndMode(named.Get(), old, mode);
    Produce(named.Get(), fileName, produce);
    CloseOrThrow(named, fileName);
    if (::rename(temporary.c_str(), name.c_str()) != 0) throw WriteError(fileName, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  RemoveLeftovers(folder);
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

// The folder where scratch files go: $TMPDIR, else /tmp; ends with "/".
std::string ScratchFolder() {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return (ec ? std::filesystem::path("/tmp") : temp).string() + "/";
}

// A scratch file without a name in `folder`, or -1 (errno says why).
int OpenScratch(const std::string& folder) {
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

// Makes room for `size` bytes in the open file `fd`, whose own bytes stay as they are: when the
// room is not there, the file is cut back to its old length and the failure thrown, so nothing
// is lost to a full disk or a size limit.
void Reserve(int fd, off_t size, const std::string& fileName) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw WriteError(fileName, errno);
  if (size <= st.st_size) return;
  const int code = ::posix_fallocate(fd, 0, size);
  if (code == 0) return;
  const int cutBack = ::ftruncate(fd, st.st_size);
  (void)cutBack;  // the failure to report is the one that made room short
  throw WriteError(fileName, code);
}

// Writes the file `name` in place, once the whole result is ready in a scratch file, so that a
// failure on the way leaves the file as it was: room for the new bytes is made before the first
// of them goes in, and from then on a stop signal waits until the last is there.
void WriteInPlaceWhenReady(const std::string& name, const std::string& fileName,
                           const std::function<void(const TChunkSink&)>& produce) {
  const std::string folder = ScratchFolder();
  const TWriteTarget scratchTarget{fileName, folder};
  TFd scratch(OpenScratch(folder));
  if (scratch.Get() < 0) throw scratchTarget.Error(errno);
  Produce(scratch.Get(), scratchTarget, produce);
  const off_t size = ::lseek(scratch.Get(), 0, SEEK_CUR);
  if (size < 0) throw scratchTarget.Error(errno);
  TFd file(::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (file.Get() < 0) throw WriteError(fileName, errno);
  const THeldStops held;
  Reserve(file.Get(), size, fileName);
  CopyAll(scratch.Get(), file.Get(), fileName);
  if (::ftruncate(file.Get(), size) != 0) throw WriteError(fileName, errno);
  CloseOrThrow(file, fileName);
}

}  // namespace

void UseUnnamedTemporaryFiles(bool use) { gUnnamedTemporaries = use; }

void WriteFileStreamed(const std::string& fileName, bool append,
                       const std::function<void(const TChunkSink&)>& produce) {
  if (fileName.empty()) throw WriteError(fileName, ENOENT);
  if (fileName == "-") {
    Produce(STDOUT_FILENO, TWriteTarget("standard output"), produce);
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
