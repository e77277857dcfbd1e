#include "ktio/ktfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestFiles.h"

TEST(WriteWholeFile, ReplacesThroughARenameAndAppends) {
  TTempDir dir;
  const std::string f = dir / "out.txt";
  EXPECT_EQ(WriteWholeFile(f, "first", false), 0);
  EXPECT_EQ(WriteWholeFile(f, "+more", true), 0);
  EXPECT_EQ(ReadText(f), "first+more");
  EXPECT_EQ(WriteWholeFile(f, "second", false), 0);
  EXPECT_EQ(ReadText(f), "second");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(WriteWholeFile, ReportsTheReasonWhenItCannotWrite) {
  TTempDir dir;
  EXPECT_NE(WriteWholeFile(dir / "missing/out.txt", "x", false), 0);
  EXPECT_EQ(WriteWholeFile(dir.Path().string(), "x", false), EISDIR);
  EXPECT_EQ(WriteFailureText("a.txt", ENOENT), "Cannot write a.txt: No such file or directory");
}

TEST(WriteWholeFile, KeepsALinkAndTheFileMode) {
  TTempDir dir;
  const std::string real = dir / "real.txt";
  const std::string link = dir / "link.txt";
  WriteText(real, "old");
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, link);
  EXPECT_EQ(WriteWholeFile(link, "new", false), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadText(real), "new");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

namespace {
// Reads a file whole through ReadFileChunks; false when it cannot be opened.
bool ReadAll(const std::string& name, std::string& text) {
  text.clear();
  return ReadFileChunks(name, [&text](std::string_view piece) {
    text.append(piece);
    return true;
  });
}
}  // namespace

TEST(ReadFileChunks, MissingDirectoryDeviceAndManyPieces) {
  TTempDir dir;
  std::string text = "stale";
  EXPECT_FALSE(ReadAll(dir / "nope", text));
  EXPECT_EQ(text, "");
  const std::string big(3u << 20, 'x');  // more than one piece
  WriteText(dir / "f", big + "abc");
  EXPECT_TRUE(ReadAll(dir / "f", text));
  EXPECT_EQ(text, big + "abc");
  EXPECT_TRUE(ReadAll("/dev/null", text));  // not a regular file: read until its end
  EXPECT_EQ(text, "");
  EXPECT_FALSE(ReadAll(dir.Path().string(), text));
  EXPECT_FALSE(FileExists(dir.Path().string()));
  EXPECT_FALSE(FileExists(""));
  // Stopping early reads no further piece.
  int pieces = 0;
  EXPECT_TRUE(ReadFileChunks(dir / "f", [&pieces](std::string_view) { return ++pieces < 1; }));
  EXPECT_EQ(pieces, 1);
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
