#include "FileNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "IoError.h"
#include "ktio.h"

std::string FolderOrDot(const std::string& name) {
  const std::string folder = FolderOf(name);
  return folder.empty() ? "." : folder;
}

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

namespace {

// Whether the kernel, with fs.protected_symlinks on, follows the link `name` (whose own status
// is `link`): in a sticky folder that everyone may write, only a link of the caller or of the
// folder's owner. So no one can plant a link in /tmp for another user to write through.
bool MayFollow(const std::string& name, const struct stat& link) {
  struct stat folder {};
  if (::stat(FolderOrDot(name).c_str(), &folder) != 0) return true;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

}  // namespace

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

bool SameOutput(const std::string& a, const std::string& b) {
  const auto named = [](const std::string& name) { return name == "-" ? std::string("/proc/self/fd/1") : name; };
  return SameFile(named(a), named(b));
}
