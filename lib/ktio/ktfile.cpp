#include "ktfile.h"

#include "ktio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

std::string WriteFailureText(const std::string& fileName, int code) {
  return "Cannot write " + fileName + ": " + std::strerror(code);
}

std::string ReadFailureText(const std::string& fileName, int code) {
  return "Cannot read " + fileName + ": " + std::strerror(code);
}

bool FileExists(const std::string& fileName) {
  struct stat st {};
  return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CanOpenForReading(const std::string& fileName) {
  if (fileName.empty()) return false;
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return ok;
}

bool ReadFileChunks(const std::string& fileName, const std::function<bool(std::string_view)>& piece) {
  if (fileName.empty()) return false;
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  const auto buf = std::make_unique_for_overwrite<char[]>(kChunk);
  try {
    for (;;) {
      const ssize_t n = ::read(fd, buf.get(), kChunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int code = errno;
        throw EInOutError(ReadFailureText(fileName, code), code);
      }
      if (n == 0 || !piece(std::string_view(buf.get(), static_cast<std::size_t>(n)))) break;
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return true;
}

namespace {

void WriteAll(int fd, std::string_view data, const std::string& fileName) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      throw EInOutError(WriteFailureText(fileName, code), code);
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

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

int WriteInPlace(const std::string& fileName, bool append, const std::function<void(const TChunkSink&)>& produce) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(fileName.c_str(), flags, 0666);
  if (fd < 0) return errno;
  try {
    TBufferedFd out(fd, fileName);
    produce([&out](std::string_view s) { out.Put(s); });
    out.Flush();
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) {
    const int code = errno;
    throw EInOutError(WriteFailureText(fileName, code), code);
  }
  return 0;
}

int WriteReplacing(const std::string& fileName, const std::function<void(const TChunkSink&)>& produce) {
  // Write beside the real file when the name is a link, so the link stays a link.
  std::string target = fileName;
  if (char* real = ::realpath(fileName.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  const std::filesystem::path path(target);
  std::string hidden = ".";
  hidden.append(path.filename().string()).append(".XXXXXX");
  std::string tmpl = (path.parent_path() / hidden).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return errno;
  struct stat old {};
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  ::fchmod(fd, mode);
  try {
    TBufferedFd out(fd, fileName);
    produce([&out](std::string_view s) { out.Put(s); });
    out.Flush();
    if (::close(fd) != 0) {
      const int code = errno;
      throw EInOutError(WriteFailureText(fileName, code), code);
    }
  } catch (...) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    throw;
  }
  if (::rename(tmpl.c_str(), target.c_str()) != 0) {
    const int code = errno;
    ::unlink(tmpl.c_str());
    return code;
  }
  return 0;
}

}  // namespace

int WriteFileStreamed(const std::string& fileName, bool append, const std::function<void(const TChunkSink&)>& produce) {
  if (fileName.empty()) return ENOENT;
  if (fileName == "-") {
    TBufferedFd out(STDOUT_FILENO, "standard output");
    produce([&out](std::string_view s) { out.Put(s); });
    out.Flush();
    return 0;
  }
  struct stat st {};
  const bool exists = ::stat(fileName.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  if (append || (exists && !S_ISREG(st.st_mode))) return WriteInPlace(fileName, append, produce);
  return WriteReplacing(fileName, produce);
}

int WriteWholeFile(const std::string& fileName, std::string_view contents, bool append) {
  return WriteFileStreamed(fileName, append, [contents](const TChunkSink& sink) { sink(contents); });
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
