/*
 * Tests how alignment columns are drawn with replacement, from the random stream up to the bytes
 * that go out. FASTA text becomes a padded set, a TRandomStream picks the columns, and the result
 * arrives as lines in a Ttf or in pieces through a callback. The stream is passed by reference and
 * keeps its state between runs, so tests that compare two ways of drawing give each its own stream
 * with the same start.
 */
#include "Resample.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tindra {
namespace {

// Padding must follow the reading: TResampler refuses a set of unequal lengths with
// std::logic_error.
TSeqSet PaddedSet(std::string_view fasta) {
  TSeqSet set;
  set.AddFastaText(fasta);
  set.PadToMaxLength();
  return set;
}

std::string Written(const TSeqSet& set, std::uint32_t length, TRandomStream& random) {
  std::string bytes;
  // Joining the pieces makes the comparison independent of where the output is cut.
  TResampler(set).Write(length, random, [&bytes](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

// The draws written out as plainly as they are described: one column per step, appended to
// every entry in turn.
std::string LiteralResample(const TSeqSet& set, std::uint32_t length, TRandomStream& random) {
  const std::uint32_t columns = set.MaxLength();
  AString entries;
  for (const auto& s : set.Seqs) entries.push_back(std::string(">").append(s.Name).append("\r\n"));
  for (std::uint32_t k = 0; k < length; ++k) {
    const std::uint32_t c = random.RandomIndex(columns) + 1;
    // One draw serves all entries, which keeps the characters of a column together; a draw per
    // entry would use up more of the stream.
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] += set.Seqs[i].Seq[c - 1];
  }
  std::string bytes;
  for (const auto& e : entries) bytes += e + "\r\n";
  return bytes;
}

// From state 0 the step gives 0 * 134775813 + 1 = 1, and the upper half of 1 * n is 0 for any
// 32-bit n. A range of 0 still moves the stream.
TEST(RandomIndex, FirstDrawAfterStartIsZeroWhateverTheRange) {
  for (const std::uint32_t n : {0u, 1u, 2u, 10u, 4294967295u}) {
    TRandomStream random;
    EXPECT_EQ(random.RandomIndex(n), 0u) << n;
    EXPECT_EQ(random.RandomState, 1u);
  }
}

TEST(RandomIndex, FirstTenColumnsOfTenAfterStart) {
  TRandomStream random;
  std::vector<std::uint32_t> columns;
  for (int k = 0; k < 10; ++k) columns.push_back(random.RandomIndex(10) + 1);
  EXPECT_EQ(columns, (std::vector<std::uint32_t>{1, 1, 9, 3, 3, 7, 4, 2, 4, 5}));
}

TEST(RandomIndex, UpperBitsOfTheProductAndWrapAround) {
  TRandomStream random;
  random.RandomIndex(1);
  // State 1 becomes 134775814; times 2^32 - 1 the upper half is one less (a remainder would
  // give 134775814 itself).
  EXPECT_EQ(random.RandomIndex(4294967295u), 134775813u);
  EXPECT_EQ(random.RandomState, 134775814u);
  // The step wraps modulo 2^32: -1 becomes 2^32 - 134775813 + 1.
  TRandomStream top{4294967295u};
  // 4160191484 * 7 / 2^32 is about 6.78, so the upper half is 6.
  EXPECT_EQ(top.RandomIndex(7), 6u);
  EXPECT_EQ(top.RandomState, 4160191484u);
}

TEST(RandomStream, SkipEqualsStepping) {
  for (const std::uint64_t steps : {0ull, 1ull, 2ull, 3ull, 5ull, 1000ull, 123457ull}) {
    TRandomStream skipped{12345u};
    TRandomStream stepped{12345u};
    skipped.Skip(steps);
    for (std::uint64_t k = 0; k < steps; ++k) stepped.RandomIndex(1);
    EXPECT_EQ(skipped.RandomState, stepped.RandomState) << steps;
  }
  // The stream has the full period 2^32: that many steps come back to the start.
  TRandomStream round{777u};
  round.Skip(std::uint64_t{1} << 32);
  EXPECT_EQ(round.RandomState, 777u);
}

TEST(ResampleColumns, TheTwoSequenceExampleAndItsSecondRun) {
  const TSeqSet set = PaddedSet(">a\nACGTACGTAC\n>b\nacg\n");
  ASSERT_EQ(set.Seqs[1].Seq, "ACG-------");
  TRandomStream random;
  Ttf first;
  ResampleColumns(set, 5, random, first);
  EXPECT_EQ(first.Count, 2u);
  // The first five columns are 1, 1, 9, 3, 3: A, A, A, G, G in the first sequence and A, A, -, G,
  // G in the second, where column 9 is padding. The next five, 7, 4, 2, 4, 5, give the second run.
  EXPECT_EQ(first.Lines, (AString{">a\r\nAAAGG", ">b\r\nAA-GG"}));
  Ttf second;
  ResampleColumns(set, 5, random, second);
  EXPECT_EQ(second.Lines, (AString{">a\r\nGTCTA", ">b\r\n--C--"}));
}

TEST(TResampler, GivesTheBytesOfTheSavedBuffer) {
  const TSeqSet set = PaddedSet(">a\nACGTACGTAC\n>b\nacg\n");
  TRandomStream forBuffer;
  TRandomStream forStream;
  Ttf buffer;
  ResampleColumns(set, 5, forBuffer, buffer);
  // This uses the first five draws of forStream, so the next check sees the second run's text.
  EXPECT_EQ(buffer.JoinAll("\r\n"), Written(set, 5, forStream));
  EXPECT_EQ(Written(set, 5, forStream), ">a\r\nGTCTA\r\n>b\r\n--C--\r\n");
  TRandomStream tenSteps;
  tenSteps.Skip(10);
  EXPECT_EQ(forStream.RandomState, tenSteps.RandomState);
}

TEST(TResampler, MatchesTheLiteralDrawsAndLeavesTheStreamWhereTheyDo) {
  const std::string twoSeqs = ">a\nACGTACGTAC\n>b\nacg\n";
  const std::string oddChars = ">x y\nac*1 ~?\n>\nN\n>z\nTTTTTTT\n";
  const std::string oneColumn = ">p\nq\n>r\nS\n";
  // Nineteen sequences of different lengths over every byte value that can stand in a line:
  // two full groups of eight and a partial one.
  std::string nineteen;
  for (int i = 0; i < 19; ++i) {
    nineteen += ">seq" + std::to_string(i) + "\n";
    for (int c = 0; c < 40 + 3 * i; ++c) {
      char ch = static_cast<char>((i * 37 + c * 11) % 256);
      // A line end or a header mark inside the data would split the entry, so such bytes become
      // 'n'.
      if (ch == '\n' || ch == '\r' || ch == '>' || ch == '\x1a') ch = 'n';
      nineteen += ch;
    }
    nineteen += "\n";
  }
  struct TCase {
    const char* what;
    std::string fasta;
    std::uint32_t length;
    std::uint32_t seed;
  };
  // The lengths sit on both sides of the block sizes: 5 is under eight, 203 is 25 * 8 + 3, and
  // 2^20 + 17 runs 17 past a chunk. The substr stops before the ninth entry, leaving seq0 to seq7.
  const TCase cases[] = {
      {"one column drawn", twoSeqs, 1, 0},
      {"longer than the alignment", twoSeqs, 37, 0},
      {"odd characters, a blank name", oddChars, 200, 99},
      {"a single column", oneColumn, 50, 4242},
      {"fewer draws than a block of eight", nineteen, 5, 8},
      {"groups of eight and a tail of draws", nineteen, 203, 77},
      {"eight sequences exactly", nineteen.substr(0, nineteen.find(">seq8")), 64, 1},
      {"more draws than one chunk holds", twoSeqs, (1u << 20) + 17, 3},
      {"just one chunk", oddChars, 1u << 20, 0xFFFFFFFFu},
      // 19 entries of 400,000 characters: the output goes out in several buffers, cut between
      // groups of eight.
      {"entries over several output buffers", nineteen, 400000, 5},
  };
  for (const auto& c : cases) {
    const TSeqSet set = PaddedSet(c.fasta);
    TRandomStream fast{c.seed};
    TRandomStream literal{c.seed};
    // Two runs in a row: the second must go on where the first left the stream.
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(Written(set, c.length, fast), LiteralResample(set, c.length, literal)) << c.what << " run " << run;
      EXPECT_EQ(fast.RandomState, literal.RandomState) << c.what;
    }
  }
}

TEST(TResampler, UpperCaseFromTheSetAndOtherBytesUnchanged) {
  // Each sequence has one column, so the draws cannot affect the text. LiteralResample copies from
  // the set and would not notice a wrong conversion to upper case; the fixed text here does.
  const TSeqSet set = PaddedSet(">l\nz\n>o\n*\n>h\n\xE9\n");
  TRandomStream random;
  EXPECT_EQ(Written(set, 3, random), ">l\r\nZZZ\r\n>o\r\n***\r\n>h\r\n\xE9\xE9\xE9\r\n");
}

TEST(ResampleRefusal, NamesWhatIsMissing) {
  struct TCase {
    const char* fasta;
    std::string refusal;
  };
  // An empty refusal means that the set can be drawn from. Sequences are counted from 1, and the
  // first empty one is named.
  const TCase cases[] = {
      {"", "No sequence could be read from in.fas"},
      {"ACGT\n", "No sequence could be read from in.fas"},
      {">a\n>b\n", "Sequence 1 (a) in in.fas is empty"},
      {">a\nAC\n>b\n>c\nG\n", "Sequence 2 (b) in in.fas is empty"},
      {">a\nAC\n>b\nG\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResampleRefusal(PaddedSet(c.fasta), "in.fas"), c.refusal) << c.fasta;
}

TEST(TResampler, RefusesASetItCannotDrawFrom) {
  TSeqSet unpadded;
  unpadded.AddFastaText(">a\nACGT\n>b\nA\n");
  TRandomStream random;
  EXPECT_THROW(Written(unpadded, 3, random), std::logic_error);
  EXPECT_THROW(Written(TSeqSet{}, 3, random), std::logic_error);
  // A refusal must come before the first draw, so the stream still has its starting state.
  EXPECT_EQ(random.RandomState, 0u);
}

}  // namespace
}  // namespace tindra
