#include "ktio/ktinput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "Gzip.h"
#include "ReadHelpers.h"
#include "TestFiles.h"

namespace {

// While it lives, standard input is `fd` (closed: -1); then it is what it was.
class TStandardInput {
 public:
  explicit TStandardInput(int fd) : saved_(::dup(STDIN_FILENO)) {
    if (fd < 0) {
      ::close(STDIN_FILENO);
    } else {
      ::dup2(fd, STDIN_FILENO);
      ::close(fd);
    }
  }
  ~TStandardInput() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  TStandardInput(const TStandardInput&) = delete;
  TStandardInput& operator=(const TStandardInput&) = delete;

 private:
  int saved_;
};

// Lines of an alignment, over a megabyte, so that reading takes several pieces.
std::string LargeText() {
  std::string text;
  for (int i = 0; text.size() < (3u << 20); ++i) text += ">s" + std::to_string(i) + "\nACGT-ACGTTGCA~acgN\n";
  return text;
}

}  // namespace

// Whatever the name, the first two bytes decide; members one after another are read whole; a
// plain file comes through byte for byte.
TEST(ReadInputChunks, GzipAndPlainGiveTheSameBytes) {
  TTempDir dir;
  const std::string large = LargeText();
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain.fas", ">a\r\nAC\n\x1a rest", ">a\r\nAC\n\x1a rest"},
      {"one-byte", "\x1f", "\x1f"},
      {"empty", "", ""},
      {"plain-large.fas", large, large},
      {"a.fas.gz", Gzipped(">a\nACGT\n>b\nAC\n"), ">a\nACGT\n>b\nAC\n"},
      {"named-plain.fas", Gzipped(">a\nACGT\n"), ">a\nACGT\n"},
      {"large.gz", Gzipped(large, 1), large},
      {"members.gz", Gzipped(">a\nAC") + Gzipped("") + Gzipped("GT\n>b\n") + Gzipped(large, 9),
       ">a\nACGT\n>b\n" + large},
      {"empty.gz", Gzipped(""), ""},
  };
  for (const auto& c : cases) {
    WriteText(dir / c.name, c.bytes);
    EXPECT_TRUE(ReadAll(dir / c.name) == c.text) << c.name;
  }
}

TEST(ReadInputChunks, DamagedGzipIsRefused) {
  TTempDir dir;
  const std::string good = Gzipped(LargeText());
  std::string flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
  std::string badCheck = good;
  badCheck[good.size() - 6] = static_cast<char>(badCheck[good.size() - 6] ^ 1);  // inside the CRC
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"magic-only.gz", "\x1f\x8b"},
      {"header-cut.gz", good.substr(0, 6)},
      {"data-cut.gz", good.substr(0, good.size() / 2)},
      {"trailer-cut.gz", good.substr(0, good.size() - 3)},
      {"flipped.gz", flipped},
      {"bad-check.gz", badCheck},
      {"not-gzip-after.gz", good + "plain text after it"},
      {"second-cut.gz", good + good.substr(0, 20)},
      {"deflate-method.gz", std::string("\x1f\x8b\x09\x00", 4) + good.substr(4)},
  };
  for (const auto& c : cases) {
    WriteText(dir / c.name, c.bytes);
    EXPECT_EQ(FailureOf([&] { ReadAll(dir / c.name); }), "Cannot read " + (dir / c.name) + ": not a valid gzip file")
        << c.name;
  }
}

TEST(ReadInputChunks, StoppingEarly) {
  TTempDir dir;
  WriteText(dir / "large.gz", Gzipped(LargeText()));
  int pieces = 0;
  ReadInputChunks(dir / "large.gz", [&pieces](std::string_view) { return ++pieces < 2; });
  EXPECT_EQ(pieces, 2);
}

// "-" reads standard input, a pipe or a file, plain or compressed; checking it reads nothing.
TEST(ReadInputChunks, StandardInput) {
  TTempDir dir;
  const std::string text = LargeText();
  for (const std::string& bytes : {text, Gzipped(text), Gzipped(text.substr(0, 10)) + Gzipped(text.substr(10))}) {
    WriteText(dir / "in", bytes);
    {
      const TStandardInput in(::open((dir / "in").c_str(), O_RDONLY));
      EXPECT_TRUE(InputExists("-"));
      CheckInputFile("-");
      EXPECT_TRUE(ReadAll("-") == text);
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&bytes, fd = ends[1]] {
      // A byte at a time first: the reader must not take the gzip magic for two pieces of text.
      for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, done < 4 ? 1 : bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
    {
      const TStandardInput in(ends[0]);
      CheckInputFile("-");
      EXPECT_TRUE(ReadAll("-") == text);
    }
    writer.join();
  }
  const TStandardInput closed(-1);
  EXPECT_EQ(FailureOf([] { CheckInputFile("-"); }), "Cannot read standard input: Bad file descriptor");
  EXPECT_FALSE(CanOpenForReading("-"));
}

TEST(ReadInputChunks, StandardInputNamedInMessages) {
  TTempDir dir;
  WriteText(dir / "cut.gz", Gzipped(">a\nACGT\n").substr(0, 12));
  const TStandardInput in(::open((dir / "cut.gz").c_str(), O_RDONLY));
  EXPECT_EQ(InputName("-"), "standard input");
  EXPECT_EQ(InputName("a.fas"), "a.fas");
  EXPECT_EQ(FailureOf([] { ReadAll("-"); }), "Cannot read standard input: not a valid gzip file");
  EXPECT_EQ(FailureOf([] { CheckInputFile(""); }), "Input file  does not exist");
  EXPECT_TRUE(InputExists(dir.Path().string()));
  EXPECT_FALSE(InputExists(dir / "none"));
  EXPECT_FALSE(InputExists(""));
}

// What a reader may make room for ahead: the plain size; for gzip, what the last member says,
// but never more than deflate can make of the file.
TEST(TTextInput, ExpectedSize) {
  TTempDir dir;
  const std::string text = LargeText();
  std::string forged = Gzipped("ab");
  forged.replace(forged.size() - 4, 4, "\xff\xff\xff\x7f");
  const struct {
    const char* name;
    std::string bytes;
    std::uint64_t expected;
  } cases[] = {
      {"plain", text, text.size()},
      {"one.gz", Gzipped(text), text.size()},
      {"forged.gz", forged, forged.size() * 1032},
      {"tiny.gz", "\x1f\x8b\x08", 3},
  };
  for (const auto& c : cases) {
    WriteText(dir / c.name, c.bytes);
    EXPECT_EQ(TTextInput(dir / c.name).ExpectedSize(), c.expected) << c.name;
  }
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[1]);
  const TStandardInput in(ends[0]);
  EXPECT_EQ(TTextInput("-").ExpectedSize(), 0u);
}
