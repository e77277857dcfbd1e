// The same situation gets the same message and exit status from every tool run headless.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "../pellow/PellowFixtures.h"
#include "TestFiles.h"

namespace {

struct TTool {
  std::string name;
  std::string input;      // a good input in the test folder
  std::string rest = {};  // further inputs after it, ready for the shell
};

const std::string kVeltraExamples = std::string(KT_SOURCE_DIR) + "/examples/veltra/";

class HeadlessMessages : public testing::Test {
 protected:
  HeadlessMessages() {
    // Open to the other user some cases run as.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    WriteText(dir / "in.fas", ">a\n" + std::string(30, 'A') + "\n>b\n" + std::string(30, 'C') + "\n");
    pellow_test::Source43().SaveToFile(dir / "in.bmp");
  }

  // Runs `tool -o OUT IN` with further options in front, behind `prefix` (another user).
  TRunResult Run(const TTool& tool, const std::string& out, const std::string& in, const std::string& options = "",
                 const std::string& prefix = "") {
    return RunCommand(dir, prefix + Command(tool, out, in, options, prefix.empty() ? "" : ReachableCopy(tool.name)));
  }

  // The command line of such a run, for a shell line of its own; `program` another copy.
  static std::string Command(const TTool& tool, const std::string& out, const std::string& in,
                             const std::string& options = "", const std::string& program = "") {
    // The guard only ends a run that would otherwise wait forever.
    return "timeout 60 " + (program.empty() ? ToolPath(tool.name) : program) + " " + options + " -o " +
           ShellQuoted(out) + " " + ShellQuoted(in) + " " + tool.rest;
  }

  // The other user may not be able to enter the build folder (a clone in root's home folder), so
  // it runs a copy of the program from the test folder, which is open to it.
  std::string ReachableCopy(const std::string& tool) {
    const std::string copy = dir / tool;
    if (!std::filesystem::exists(copy)) {
      std::filesystem::copy_file(ToolPath(tool), copy);
      std::filesystem::permissions(copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
    }
    return copy;
  }

  // The command that runs a tool as a user other than the test's; empty when the test does not
  // run as root (it is then the other user itself); nullopt when there is none to be.
  std::optional<std::string> AnotherUser() {
    if (::geteuid() != 0) return "";
    const std::string setpriv = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (RunCommand(dir, setpriv + "true").exitCode != 0) return std::nullopt;
    return setpriv;
  }

  TTempDir dir;
  const std::vector<TTool> tools = {
      {"quarvo", dir / "in.fas"}, {"skelby", dir / "in.fas"}, {"tindra", dir / "in.fas"}, {"pellow", dir / "in.bmp"}};
  // Every tool, Veltra with its three inputs.
  const std::vector<TTool> allTools = [this] {
    std::vector<TTool> all = tools;
    all.push_back({"veltra", kVeltraExamples + "promoters.fas",
                   ShellQuoted(kVeltraExamples + "scores.txt") + " " + ShellQuoted(kVeltraExamples + "sites.txt")});
    return all;
  }();

  // Options that make each tool's run as short as the test needs.
  static std::string QuickOptions(const TTool& tool) {
    if (tool.name == "quarvo") return "-f fasta";
    if (tool.name == "veltra") return "--text";
    return "";
  }
};

TEST_F(HeadlessMessages, InputsThatCannotBeRead) {
  const std::string folder = dir / "folder";
  std::filesystem::create_directory(folder);
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string out = dir / "out.fas";
  for (const TTool& tool : tools) {
    const struct {
      std::string in;
      std::string message;
    } cases[] = {
        {dir / "missing.fas", "Input file " + (dir / "missing.fas") + " does not exist"},
        {folder, "Cannot read " + folder + ": Is a directory"},
        {fifo, "Cannot read " + fifo + ": not a regular file"},
        {"/dev/zero", "Cannot read /dev/zero: not a regular file"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(tool.name + " " + c.in);
      const auto r = Run(tool, out, c.in);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err, tool.name + ": " + c.message + "\n");
      EXPECT_FALSE(std::filesystem::exists(out));
    }
    const auto r = Run(tool, tool.input, tool.input);
    EXPECT_EQ(r.exitCode, 1) << tool.name;
    EXPECT_EQ(r.err, tool.name + ": Output file " + tool.input + " is also an input\n");
  }
}

TEST_F(HeadlessMessages, FilesTheUserMayNotReadOrWrite) {
  const auto prefix = AnotherUser();
  if (!prefix) GTEST_SKIP() << "no other user to run as";
  const std::string secret = dir / "secret";
  WriteText(secret, ">a\nAC\n");
  ::chmod(secret.c_str(), 0);
  const std::string readOnly = dir / "read-only.fas";
  WriteText(readOnly, "old");
  ::chmod(readOnly.c_str(), 0444);
  // A file everyone may write, in a folder the user may not write: written in place, as the
  // shell writes it.
  const TClosedFolder closed(dir);
  const std::string& shared = closed.File();
  for (const TTool& tool : tools) {
    SCOPED_TRACE(tool.name);
    auto r = Run(tool, dir / "out.fas", secret, "", *prefix);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, tool.name + ": Cannot read " + secret + ": Permission denied\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.fas"));
    r = Run(tool, readOnly, tool.input, "", *prefix);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, tool.name + ": Cannot write " + readOnly + ": Permission denied\n");
    EXPECT_EQ(ReadText(readOnly), "old");
    WriteText(shared, "old");
    r = Run(tool, shared, tool.input, tool.name == "quarvo" ? "-f fasta" : "", *prefix);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadText(shared), "old");
  }
}

// Every name the file system takes, and a link whose target is not there yet.
TEST_F(HeadlessMessages, OutputsUnderLongNamesAndThroughLinks) {
  const std::string longest = dir / std::string(255, 'o');
  std::filesystem::create_symlink("target", dir / "link");
  for (const TTool& tool : tools) {
    SCOPED_TRACE(tool.name);
    for (const std::string& out : {longest, longest, dir / "link"}) {
      const auto r = Run(tool, out, tool.input, tool.name == "quarvo" ? "-f fasta" : "");
      EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    EXPECT_EQ(ReadText(dir / "target"), ReadText(longest));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    std::filesystem::remove(dir / "target");
  }
}

// A name of a descriptor (/dev/stdout, /dev/fd/N, ...) is written through it, as "-" is: what
// the shell put before and after the output stays.
TEST_F(HeadlessMessages, DescriptorNamesAreWrittenInPlace) {
  for (const TTool& tool : allTools) {
    SCOPED_TRACE(tool.name);
    const std::string options = QuickOptions(tool);
    const auto expected = Run(tool, "-", tool.input, options);
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    ASSERT_FALSE(expected.out.empty());
    const std::string log = ShellQuoted(dir / "log");
    const auto command = [&](const std::string& out) { return Command(tool, out, tool.input, options); };
    const struct {
      std::string script;  // appends to log, or writes it whole
      std::string log;
    } cases[] = {
        {command("/dev/stdout") + " >>" + log, "previous\n" + expected.out},
        {command("/dev/stderr") + " 2>>" + log, "previous\n" + expected.out},
        {command("/dev/fd/3") + " 3>>" + log, "previous\n" + expected.out},
        {command("/proc/self/fd/3") + " 3>>" + log, "previous\n" + expected.out},
        {"{ echo header; " + command("/dev/stdout") + "; echo footer; } >" + log,
         "header\n" + expected.out + "footer\n"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.script);
      WriteText(dir / "log", "previous\n");
      const auto r = RunCommand(dir, "( " + c.script + " )");
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(ReadText(dir / "log"), c.log);
    }
  }
}

// Another user's link in a sticky folder that everyone may write is not followed, as the kernel
// refuses it to the shell; the file it points at stays as it was.
TEST_F(HeadlessMessages, LinksPlantedInASharedFolderAreNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
  const std::string shared = dir / "shared";
  std::filesystem::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  const std::string system = dir / "system.txt";
  const std::string link = shared + "/x.out";
  std::filesystem::create_symlink(system, link);
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  for (const TTool& tool : allTools) {
    SCOPED_TRACE(tool.name);
    WriteText(system, "system");
    const auto r = Run(tool, link, tool.input, QuickOptions(tool));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, tool.name + ": Cannot write " + link + ": Permission denied\n");
    EXPECT_EQ(ReadText(system), "system");
  }
}

// Replacing an output keeps its mode, its owner and group (when root writes a user's file) and
// its other hard links.
TEST_F(HeadlessMessages, ReplacingAnOutputKeepsWhatTheOldFileHad) {
  const bool root = ::geteuid() == 0;
  const std::string out = dir / "out";
  const std::string twin = dir / "twin";
  for (const TTool& tool : allTools) {
    SCOPED_TRACE(tool.name);
    std::filesystem::remove(out);
    std::filesystem::remove(twin);
    WriteText(out, "old");
    ::chmod(out.c_str(), 0604);
    if (root) {
      ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
    }
    auto r = Run(tool, out, tool.input, QuickOptions(tool));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    if (root) {
      EXPECT_EQ(std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid), "65534:65534");
    }
    const std::string written = ReadText(out);
    EXPECT_NE(written, "old");

    WriteText(out, "old");
    ASSERT_EQ(::link(out.c_str(), twin.c_str()), 0);
    r = Run(tool, out, tool.input, QuickOptions(tool));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadText(twin), written);
  }
}

// Inputs too large for the memory the program may have: every tool says so, names the file and
// writes nothing.
TEST_F(HeadlessMessages, InputsTooLargeForTheMemory) {
#ifdef KT_SANITIZED
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
  // Holes only: no disk space is taken.
  const std::string big = dir / "big";
  WriteText(big, "");
  std::filesystem::resize_file(big, std::uintmax_t{3} << 29);
  const std::string out = dir / "out";
  struct TCase {
    TTool tool;  // its input the large file
    std::string what;
  };
  std::vector<TCase> cases;
  for (TTool tool : allTools) {
    tool.input = big;
    cases.push_back({tool, tool.name});
  }
  // Veltra's score file, read by another reader.
  cases.push_back({{"veltra", kVeltraExamples + "promoters.fas",
                    ShellQuoted(big) + " " + ShellQuoted(kVeltraExamples + "sites.txt")},
                   "veltra's score file"});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = RunCommand(dir, "ulimit -v 1000000; " + Command(c.tool, out, c.tool.input, QuickOptions(c.tool)));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.tool.name + ": Not enough memory to read " + big + "\n");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(HeadlessMessages, OptionValuesThatAreNotWhatTheyMustBe) {
  struct TCase {
    std::string tool;
    std::string options;
    std::string message;
  };
  std::vector<TCase> cases = {
      {"quarvo", "", "--output: empty value"},
      {"skelby", "", "--output: empty value"},
      {"tindra", "", "--output: empty value"},
      {"pellow", "", "--output: empty value"},
      {"tindra", "-n 5x", "--replicates: not a whole number: 5x"},
      {"tindra", "-n 0", "--replicates: not in the range 1 to 4294967295: 0"},
      {"tindra", "--seed ''", "--seed: empty value"},
      {"tindra", "--seed ' 1'", "--seed: not a whole number:  1"},
      {"tindra", "--seed -1", "--seed: not in the range 0 to 4294967295: -1"},
      {"tindra", "--seed 99999999999999999999", "--seed: not in the range 0 to 4294967295: 99999999999999999999"},
      {"skelby", "-j 2x", "--threads: not a whole number: 2x"},
  };
  // --shard K/N: the same parser in both tools that take it.
  const struct {
    std::string value;
    std::string message;
  } shards[] = {
      {"''", "--shard: empty value"},
      {"3", "--shard: not of the form K/N: 3"},
      {"1/", "--shard: not of the form K/N: 1/"},
      {"/4", "--shard: not of the form K/N: /4"},
      {"' 1/4'", "--shard: not of the form K/N:  1/4"},
      {"+1/4", "--shard: not of the form K/N: +1/4"},
      {"-1/4", "--shard: not of the form K/N: -1/4"},
      {"1/4/5", "--shard: not of the form K/N: 1/4/5"},
      {"1.5/4", "--shard: not of the form K/N: 1.5/4"},
      {"0/4", "--shard: K not in the range 1 to 4: 0/4"},
      {"5/4", "--shard: K not in the range 1 to 4: 5/4"},
      {"99999999999999999999/4", "--shard: K not in the range 1 to 4: 99999999999999999999/4"},
      {"0/0", "--shard: N not in the range 1 to 4294967295: 0/0"},
      {"1/4294967296", "--shard: N not in the range 1 to 4294967295: 1/4294967296"},
  };
  for (const std::string tool : {"skelby", "tindra"}) {
    for (const auto& shard : shards) cases.push_back({tool, "--shard " + shard.value, shard.message});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool + " " + c.options);
    // An empty output name, or a good one after the option under test.
    const std::string out = c.options.empty() ? "" : dir / "out.fas";
    const auto r = Run({c.tool, ""}, out, dir / "in.fas", c.options);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.tool + ": " + c.message + "\n");
    EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.fas"));
  }
}

}  // namespace
