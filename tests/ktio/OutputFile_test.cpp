#include "ktio/OutputFile.h"
#include "ktio/FileNames.h"
#include "ktio/InputFile.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "ReadHelpers.h"
#include "TestFiles.h"
#include "ktSeq/ktSeq.h"
#include "kttf/kttf.h"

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

// Pieces small enough to be gathered and large enough to go straight to the file, in every
// order: the file holds them in the order given, to a file and through a descriptor alike.
TEST_P(TTemporaryKinds, PiecesOfEverySizeArriveInOrder) {
  TTempDir dir;
  const std::size_t sizes[] = {3, 70000, 5, 1 << 20, 65535, 65536, 200000, 1, (1 << 20) + 7, 900000, 2};
  std::vector<std::string> pieces;
  std::string expected;
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    pieces.emplace_back(sizes[i], static_cast<char>('a' + i));
    expected += pieces.back();
  }
  auto produce = [&pieces](const TChunkSink& sink) {
    for (const std::string& piece : pieces) sink(piece);
  };
  const std::string f = dir / "out.txt";
  WriteFileStreamed(f, false, produce);
  EXPECT_TRUE(ReadText(f) == expected);
  const std::string through = dir / "through.txt";
  const int fd = ::open(through.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  WriteFileStreamed("/dev/fd/" + std::to_string(fd), false, produce);
  ::close(fd);
  EXPECT_TRUE(ReadText(through) == expected);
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

// Replacing keeps what the old file had: its mode, its owner and group (written as root), and
// its other hard links, which are written in place.
TEST_P(TTemporaryKinds, ReplacingKeepsModeOwnerAndHardLinks) {
  TTempDir dir;
  const std::string f = dir / "out.txt";
  WriteText(f, "old");
  ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
  }
  WriteWholeFile(f, "new", false);
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }

  const std::string twin = dir / "twin.txt";
  ASSERT_EQ(::link(f.c_str(), twin.c_str()), 0);
  WriteWholeFile(f, "both", false);
  EXPECT_EQ(ReadText(twin), "both");
  struct stat after {};
  ASSERT_EQ(::stat(f.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, st.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  // In place only once the whole result is ready: a failure on the way leaves it as it was.
  EXPECT_THROW(WriteFileStreamed(f, false,
                                 [](const TChunkSink& sink) {
                                   sink(std::string(3u << 20, 'x'));
                                   throw std::runtime_error("stopped");
                                 }),
               std::runtime_error);
  EXPECT_EQ(ReadText(twin), "both");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"out.txt", "twin.txt"}));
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

// Appending adds to a file the user may write but not read; it is never taken for a missing
// file and replaced.
TEST(WriteWholeFile, AppendingToAFileTheUserMayNotRead) {
  TTempDir dir;
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  const std::string lines = dir / "lines.txt", fasta = dir / "seqs.fas";
  for (const std::string& f : {lines, fasta}) {
    WriteText(f, "old\r\n");
    ::chmod(f.c_str(), 0222);
  }
  const int status = AsAnotherUser([&] {
    Ttf t;
    t.Lines = {"new"};
    t.UpdateCount();
    t.SaveToFile(lines, true);
    TSeqSet set;
    set.AddSeq("a", "AC", "AC");
    set.SaveFasta(fasta, true);
    return 1;
  });
  if (status < 0) GTEST_SKIP() << "no other user to run as";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadText(lines), "old\r\nnew\r\n");
  EXPECT_EQ(ReadText(fasta), "old\r\n>a\r\nAC\r\n");
}

// As the shell does, a file the user may write is written in place where the folder does not
// let the user replace it: a folder the user may not write, or a sticky one and the file
// another user's.
TEST(WriteWholeFile, AWritableFileInAFolderThatForbidsReplacingIt) {
  TTempDir dir;
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
  const TClosedFolder closed(dir);
  const std::string sticky = dir / "sticky";
  std::filesystem::create_directory(sticky);
  ::chmod(sticky.c_str(), 01777);
  const std::string theirs = sticky + "/theirs.txt";
  WriteText(theirs, "old");
  ::chmod(theirs.c_str(), 0666);
  const std::string created = closed.Folder() + "/new.txt";
  const int status = AsAnotherUser([&] {
    const bool written = FailureOf([&] { WriteWholeFile(closed.File(), "new", false); }).empty() &&
                         FailureOf([&] { WriteWholeFile(theirs, "new", false); }).empty();
    const bool refused =
        FailureOf([&] { WriteWholeFile(created, "x", false); }) == "Cannot write " + created + ": Permission denied";
    return written && refused ? 1 : 0;
  });
  if (status < 0) GTEST_SKIP() << "no other user to run as";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadText(closed.File()), "new");
  EXPECT_EQ(ReadText(theirs), "new");
  EXPECT_FALSE(std::filesystem::exists(created));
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

// A descriptor's name is written through the descriptor, as "-" is: opening the name again
// would start a new file over the one behind it.
TEST(WriteWholeFile, DescriptorNamesAreWrittenThroughTheDescriptor) {
  TTempDir dir;
  const std::string log = dir / "log";
  WriteText(log, "previous\n");
  const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  const std::string n = std::to_string(fd);
  std::filesystem::create_symlink("/dev/fd/" + n, dir / "link");
  const std::string names[] = {"/dev/fd/" + n,
                               "/proc/self/fd/" + n,
                               "/proc/" + std::to_string(::getpid()) + "/fd/" + n,
                               "/proc/thread-self/fd/" + n,
                               "/dev/../proc/self/fd/" + n,
                               dir / "link"};
  std::string expected = "previous\n";
  for (const auto& name : names) {
    WriteWholeFile(name, name + "\n", false);
    expected += name + "\n";
    EXPECT_EQ(ReadText(log), expected) << name;
  }
  ::close(fd);
  EXPECT_EQ(FailureOf([&] { WriteWholeFile("/dev/fd/" + n, "x", false); }),
            "Cannot write /dev/fd/" + n + ": Bad file descriptor");
  EXPECT_EQ(ReadText(log), expected);
}

// As the kernel with fs.protected_symlinks on: in a sticky folder that everyone may write, a
// link is followed only when it belongs to the caller or to the folder's owner. Run as root,
// with links of another user.
TEST(WriteWholeFile, LinksInSharedFoldersAreFollowedOnlyAsTheKernelWould) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links to another user";
  constexpr uid_t kOther = 65534;
  TTempDir dir;
  const std::string system = dir / "system.txt";
  const struct {
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool append;
    bool followed;
  } cases[] = {
      {01777, 0, kOther, false, false},                                  // planted in /tmp by another user
      {01777, 0, kOther, true, false},      {01777, 0, 0, false, true},  // the caller's own
      {01777, kOther, kOther, false, true},                              // the folder's owner's
      {00777, 0, kOther, false, true},                                   // not sticky
      {01775, 0, kOther, false, true},                                   // not writable by everyone
  };
  int i = 0;
  for (const auto& c : cases) {
    const std::string trace = "case " + std::to_string(i);
    WriteText(system, "system");
    const std::string shared = dir / ("shared" + std::to_string(i++));
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, 0), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    const std::string link = shared + "/x.fas";
    std::filesystem::create_symlink(system, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    const std::string failure = FailureOf([&] { WriteWholeFile(link, "new", c.append); });
    EXPECT_EQ(failure, c.followed ? "" : "Cannot write " + link + ": Permission denied") << trace;
    EXPECT_EQ(ReadText(system), c.followed ? (c.append ? "systemnew" : "new") : "system") << trace;
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << trace;
  }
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
  // Each of them but the missing ones is there: what it is, the reading says.
  EXPECT_TRUE(Exists(folder) && Exists(fifo) && Exists("/dev/zero"));
  EXPECT_FALSE(Exists(dir / "nope") || Exists(""));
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
  ASSERT_EQ(::link((dir / "a.fas").c_str(), (dir / "hard.fas").c_str()), 0);
  EXPECT_TRUE(SameFile(dir / "a.fas", dir / "hard.fas"));
}

// Names of a file that is not there yet, in the current folder and elsewhere.
TEST(SameFile, AFileNotThereYetUnderEverySpelling) {
  TTempDir dir;
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink(".", dir / "here");
  std::filesystem::create_symlink("r.txt", dir / "dangling");
  std::filesystem::create_symlink("dangling", dir / "twice");
  std::filesystem::create_symlink("sub/r.txt", dir / "into-sub");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {"r.txt", "./r.txt", true},
      {"r.txt", dir / "r.txt", true},
      {"r.txt", "sub/../r.txt", true},
      {"r.txt", "here/r.txt", true},
      {"r.txt", "dangling", true},
      {"r.txt", "twice", true},
      {"r.txt", dir / "here/here/dangling", true},
      {"sub/r.txt", "into-sub", true},
      {"r.txt", "s.txt", false},
      {"r.txt", "sub/r.txt", false},
      {"r.txt", "into-sub", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(SameFile(c.b, c.a), c.same) << c.b << " " << c.a;
  }
  std::filesystem::current_path(before);
}

// Running out of memory while a file is read names the file.
TEST(ReadInputChunks, RunningOutOfMemoryNamesTheFile) {
  TTempDir dir;
  WriteText(dir / "f", "abc");
  EXPECT_EQ(FailureOf([&dir] { ReadInputChunks(dir / "f", [](std::string_view) -> bool { throw std::bad_alloc(); }); }),
            "Not enough memory to read " + (dir / "f"));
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

namespace {

// Runs `action` in a child process with a new file system of `kib` KiB at `folder`, mounted in
// a private mount namespace (so the test needs root or a user namespace); its exit status, or -1
// where such a mount is not allowed here.
template <typename F>
int OnSmallFileSystem(const std::string& folder, int kib, F&& action) {
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string options = "size=" + std::to_string(kib) + "k";
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      ::_exit(100);
    }
    ::_exit(action());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A hard-linked output is written in place: when the room for the new bytes is not there, on the
// output's disk or in the temporary folder the bytes go to first, it is refused with the old
// bytes whole under both names, and the message says which disk was full.
TEST(WriteWholeFile, AFullDiskLeavesAnOutputWrittenInPlaceWhole) {
  const std::string big(300 << 10, 'n');
  const struct {
    const char* name;
    bool smallTemporaryFolder;
    std::string contents;
    std::string failure;  // after "Cannot write OUT: "
  } cases[] = {
      {"a full output disk", false, big, "No space left on device"},
      {"a full temporary folder", true, big, "No space left on device in the temporary folder SMALL"},
      {"room enough", false, "new", ""},
  };
  for (const auto& c : cases) {
    TTempDir dir;
    const std::string small = dir / "small";
    std::filesystem::create_directory(small);
    const std::string folder = c.smallTemporaryFolder ? dir.Path().string() : small;
    const std::string out = folder + "/o.fas", twin = folder + "/l.fas", report = dir / "report";
    const int status = OnSmallFileSystem(small, 256, [&] {
      WriteText(out, "old");
      if (::link(out.c_str(), twin.c_str()) != 0) return 2;
      if (c.smallTemporaryFolder) ::setenv("TMPDIR", small.c_str(), 1);
      const std::string failure = FailureOf([&] { WriteWholeFile(out, c.contents, false); });
      WriteText(report, failure + "\n" + ReadText(out) + "\n" + ReadText(twin));
      return 0;
    });
    if (status < 0) GTEST_SKIP() << "no private mount namespace for a small file system here";
    ASSERT_EQ(status, 0) << c.name;
    std::string failure = c.failure;
    if (const auto at = failure.find("SMALL"); at != std::string::npos) failure.replace(at, 5, small);
    const std::string expected = c.failure.empty() ? "" : "Cannot write " + out + ": " + failure;
    const std::string kept = c.failure.empty() ? c.contents : "old";
    EXPECT_EQ(ReadText(report), expected + "\n" + kept + "\n" + kept) << c.name;
  }
}

// A stop signal while an in-place write puts its bytes into the file waits until they are all
// there: both names then hold the old file or the new one, never a mix. The test stops the writer
// the moment the file's size changes, which is when its bytes start going in.
TEST(WriteWholeFile, AStopDuringAnInPlaceWriteLeavesOldOrNewNeverAMix) {
  const std::string contents(64 << 20, 'n');
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    TTempDir dir;
    const std::string f = dir / "out.txt", twin = dir / "twin.txt";
    WriteText(f, "old");
    ASSERT_EQ(::link(f.c_str(), twin.c_str()), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
      WriteWholeFile(f, contents, false);
      ::_exit(0);
    }
    struct stat st {};
    while (::stat(f.c_str(), &st) == 0 && st.st_size == 3) {
    }
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
    const std::string now = ReadText(f);
    EXPECT_TRUE(now == "old" || now == contents) << strsignal(signal) << ": " << now.size() << " bytes";
    EXPECT_EQ(ReadText(twin), now) << strsignal(signal);
  }
}

// A write into a folder removes the temporary files that killed writers of the same user left
// there, and nothing else: not another name, not a file written to a moment ago, not one a live
// writer holds, not another user's.
TEST(WriteWholeFile, LeftoversOfKilledWritersAreRemoved) {
  TTempDir dir;
  const struct {
    const char* name;
    bool removed;
  } files[] = {
      {".kt-abcdefgh", true},  {".kt-0123456z", true}, {".kt-abcdefg", false},  {".kt-abcdefghi", false},
      {".kt-ABCDEFGH", false}, {"kt-abcdefgh", false}, {".kt-abcd_fgh", false},
  };
  const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  for (const auto& file : files) {
    WriteText(dir / file.name, "left");
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / file.name).c_str(), anHourAgo, 0), 0);
  }
  const std::string fresh = dir / ".kt-fresh123";
  WriteText(fresh, "being written");
  const std::string held = dir / ".kt-held1234";
  WriteText(held, "being written");
  ASSERT_EQ(::utimensat(AT_FDCWD, held.c_str(), anHourAgo, 0), 0);
  const int holder = ::open(held.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const std::string theirs = dir / ".kt-theirs12";
  const bool root = ::geteuid() == 0;
  if (root) {
    WriteText(theirs, "another user's");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, theirs.c_str(), anHourAgo, 0), 0);
  }

  WriteWholeFile(dir / "out.txt", "new", false);
  for (const auto& file : files) EXPECT_EQ(std::filesystem::exists(dir / file.name), !file.removed) << file.name;
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_TRUE(std::filesystem::exists(held));
  EXPECT_EQ(std::filesystem::exists(theirs), root);
  ::close(holder);
  EXPECT_EQ(ReadText(dir / "out.txt"), "new");
}
