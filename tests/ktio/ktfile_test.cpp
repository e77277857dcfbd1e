#include "ktio/ktfile.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "ReadHelpers.h"
#include "TestFiles.h"

namespace {

// The names in a folder, hidden ones included.
std::vector<std::string> Names(const TTempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `action` in a child process as a user other than the one running the test (nobody when
// the test runs as root); its exit status, or -1 when there is no other user to be.
template <typename F>
int AsAnotherUser(F&& action) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(100);
    }
    ::_exit(action());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? WEXITSTATUS(status) : -1;
}

// Both ways of writing through a temporary file.
class TTemporaryKinds : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { UseUnnamedTemporaryFiles(GetParam()); }
  void TearDown() override { UseUnnamedTemporaryFiles(true); }
};

std::string KindName(const testing::TestParamInfo<bool>& info) { return info.param ? "Unnamed" : "Named"; }

}  // namespace

TEST_P(TTemporaryKinds, ReplacesAppendsAndLeavesNothingBeside) {
  TTempDir dir;
  const std::string f = dir / "out.txt";
  WriteWholeFile(f, "first", false);
  WriteWholeFile(f, "+more", true);
  EXPECT_EQ(ReadText(f), "first+more");
  WriteWholeFile(f, "second", false);
  EXPECT_EQ(ReadText(f), "second");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
}

TEST_P(TTemporaryKinds, TheLongestNameTheFileSystemTakes) {
  TTempDir dir;
  for (const std::size_t length : {248u, 255u}) {
    const std::string name(length, 'n');
    const std::string f = dir / name;
    WriteWholeFile(f, "new", false);
    WriteWholeFile(f, "replaced", false);
    EXPECT_EQ(ReadText(f), "replaced") << length;
    std::filesystem::remove(f);
  }
  EXPECT_EQ(FailureOf([&dir] { WriteWholeFile(dir / std::string(256, 'n'), "x", false); }),
            "Cannot write " + (dir / std::string(256, 'n')) + ": File name too long");
}

// A write stopped half-way, by each signal a user may send: the old file stays whole and no
// temporary file is left beside it. The writing child stops itself after its first piece.
TEST_P(TTemporaryKinds, AStoppedWriteLeavesTheOldFileAndNothingElse) {
  std::vector<int> signals = {SIGINT, SIGTERM};
  // Only an unnamed file disappears on its own when the program is killed outright.
  if (GetParam()) signals.push_back(SIGKILL);
  for (const int signal : signals) {
    TTempDir dir;
    const std::string f = dir / "out.txt";
    WriteText(f, "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      // As from a terminal, whatever the test runner ignores.
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
      WriteFileStreamed(f, false, [&ready](const TChunkSink& sink) {
        sink(std::string(3u << 20, 'x'));
        if (::write(ready[1], "!", 1) != 1) ::_exit(3);
        for (;;) ::pause();
      });
      ::_exit(2);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"}) << strsignal(signal);
    EXPECT_EQ(ReadText(f), "old") << strsignal(signal);
  }
}

INSTANTIATE_TEST_SUITE_P(WriteWholeFile, TTemporaryKinds, testing::Bool(), KindName);

TEST(WriteWholeFile, FailuresNameTheFileAndTheReason) {
  TTempDir dir;
  const std::string nowhere = dir / "missing/out.txt";
  EXPECT_EQ(FailureOf([&] { WriteWholeFile(nowhere, "x", false); }),
            "Cannot write " + nowhere + ": No such file or directory");
  EXPECT_EQ(FailureOf([&] { WriteWholeFile(dir.Path().string(), "x", false); }),
            "Cannot write " + dir.Path().string() + ": Is a directory");
  // A failure in the middle of writing, on a device written in place.
  try {
    WriteWholeFile("/dev/full", "x", false);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Cannot write /dev/full: No space left on device");
    EXPECT_EQ(e.FileName(), "/dev/full");
    EXPECT_EQ(e.Reason(), "No space left on device");
  }
}

// A file that the user may not write is refused although the folder would let it be replaced.
TEST(WriteWholeFile, RefusesAFileTheUserMayNotWrite) {
  TTempDir dir;
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  const std::string f = dir / "read-only.txt";
  WriteText(f, "old");
  ::chmod(f.c_str(), 0444);
  const std::string expected = "Cannot write " + f + ": Permission denied";
  const int status = AsAnotherUser([&] { return FailureOf([&] { WriteWholeFile(f, "new", false); }) == expected; });
  if (status < 0) GTEST_SKIP() << "no other user to run as";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadText(f), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"read-only.txt"});
}

TEST(WriteWholeFile, FollowsLinksAndKeepsTheFileMode) {
  TTempDir dir;
  const std::string real = dir / "real.txt";
  WriteText(real, "old");
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, dir / "link.txt");
  WriteWholeFile(dir / "link.txt", "new", false);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadText(real), "new");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A link whose target is not there yet, relative, through a second link.
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink("sub/target.txt", dir / "dangling.txt");
  std::filesystem::create_symlink("dangling.txt", dir / "twice.txt");
  WriteWholeFile(dir / "twice.txt", "through", false);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "twice.txt"));
  EXPECT_EQ(ReadText(dir / "sub/target.txt"), "through");
}

TEST(ReadInputChunks, ManyPiecesAndStoppingEarly) {
  TTempDir dir;
  const std::string big(3u << 20, 'x');  // more than one piece
  WriteText(dir / "f", big + "abc");
  EXPECT_EQ(ReadAll(dir / "f"), big + "abc");
  int pieces = 0;
  ReadInputChunks(dir / "f", [&pieces](std::string_view) { return ++pieces < 1; });
  EXPECT_EQ(pieces, 1);
}

// Only a regular file is read; the rest is refused with the reason, and a FIFO without waiting
// for a writer.
TEST(ReadInputChunks, WhatCannotBeReadIsRefusedWithTheReason) {
  TTempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.Path().string();
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {dir / "nope", "Input file " + (dir / "nope") + " does not exist"},
      {"", "Input file  does not exist"},
      {folder, "Cannot read " + folder + ": Is a directory"},
      {fifo, "Cannot read " + fifo + ": not a regular file"},
      {"/dev/zero", "Cannot read /dev/zero: not a regular file"},
      {dir / "nope/x", "Input file " + (dir / "nope/x") + " does not exist"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&c] { ReadAll(c.name); }), c.message);
    EXPECT_EQ(FailureOf([&c] { CheckInputFile(c.name); }), c.message);
    EXPECT_FALSE(CanOpenForReading(c.name)) << c.name;
  }
  EXPECT_FALSE(FileExists(folder));
}

TEST(ReadInputChunks, AFileTheUserMayNotReadIsRefused) {
  TTempDir dir;
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  const std::string f = dir / "secret.fas";
  WriteText(f, ">a\n");
  ::chmod(f.c_str(), 0);
  const std::string expected = "Cannot read " + f + ": Permission denied";
  const int status = AsAnotherUser([&] { return FailureOf([&] { ReadAll(f); }) == expected; });
  if (status < 0) GTEST_SKIP() << "no other user to run as";
  EXPECT_EQ(status, 1);
}

TEST(SameFile, ThroughDifferentSpellings) {
  TTempDir dir;
  WriteText(dir / "a.fas", ">a\n");
  EXPECT_TRUE(SameFile(dir / "a.fas", (dir.Path() / "." / "a.fas").string()));
  EXPECT_FALSE(SameFile(dir / "a.fas", dir / "b.fas"));
}

TEST(ProgramDir, FolderOfTheRunningProgram) {
  EXPECT_EQ(FolderOf("/usr/bin/quarvo"), "/usr/bin/");
  EXPECT_EQ(FolderOf("/quarvo"), "/");
  EXPECT_EQ(FolderOf("quarvo"), "");
  EXPECT_EQ(FolderOf(""), "");
  const std::string dir = ProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(dir + "ktio_test"));
}
