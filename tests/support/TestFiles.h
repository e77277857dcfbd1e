#pragma once
// Test helpers: a fresh temporary folder per test, reading and writing whole files, and
// running a built tool with its output captured.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TTempDir {
 public:
  TTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kt-test-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TTempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file everyone may write, holding "old", in a folder of `dir` that only root may write: the
// shell writes such a file in place. The folder is opened again when this ends, so that the
// test folder can be removed.
class TClosedFolder {
 public:
  explicit TClosedFolder(const TTempDir& dir) : folder_(dir / "closed"), file_(folder_ + "/shared.txt") {
    std::filesystem::create_directory(folder_);
    WriteText(file_, "old");
    ::chmod(file_.c_str(), 0666);
    ::chmod(folder_.c_str(), 0555);
  }
  ~TClosedFolder() { ::chmod(folder_.c_str(), 0755); }
  TClosedFolder(const TClosedFolder&) = delete;
  TClosedFolder& operator=(const TClosedFolder&) = delete;

  const std::string& Folder() const { return folder_; }
  const std::string& File() const { return file_; }

 private:
  std::string folder_;
  std::string file_;
};

struct TRunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// One word for a shell command line, whatever it holds.
inline std::string ShellQuoted(const std::string& word) {
  std::string q(1, '\'');
  for (const char c : word) {
    if (c == '\'') {
      q.append("'\\''");
    } else {
      q.push_back(c);
    }
  }
  q.push_back('\'');
  return q;
}

// Runs `command` (a shell command line) with stdout and stderr captured into files of `dir`.
// Standard input is empty unless the command line gives one (a pipe into the tool, a "<").
inline TRunResult RunCommand(const TTempDir& dir, const std::string& command) {
  const std::string outPath = dir / ".stdout";
  const std::string errPath = dir / ".stderr";
  const std::string line = "{ " + command + "\n} >'" + outPath + "' 2>'" + errPath + "' </dev/null";
  const int status = std::system(line.c_str());
  TRunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadText(outPath);
  r.err = ReadText(errPath);
  return r;
}

inline std::string ToolPath(const std::string& tool) { return std::string(KT_BIN_DIR) + "/" + tool; }
