#include "ktSeq/ktSeq.h"

#include <gtest/gtest.h>

#include <random>

#include "Gzip.h"
#include "LiteralSeq.h"
#include "TestFiles.h"

namespace {
struct TRecord {
  std::string name, raw, seq;
  bool operator==(const TRecord&) const = default;
};

std::vector<TRecord> Records(const TSeqSet& set) {
  std::vector<TRecord> out;
  for (const auto& s : set.Seqs) out.push_back({std::string(s.Name), std::string(s.RawSeq), std::string(s.Seq)});
  return out;
}

std::vector<TRecord> Read(const std::string& bytes) {
  TTempDir dir;
  WriteText(dir / "in.fas", bytes);
  TSeqSet set;
  const std::uint32_t n = set.LoadFasta(dir / "in.fas");
  EXPECT_EQ(n, set.Count);
  EXPECT_EQ(set.Count, set.Seqs.size());
  return Records(set);
}
}  // namespace

TEST(LoadFasta, RecordsAsTheReaderSeesThem) {
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<TRecord> records;
  };
  const Row rows[] = {
      {"two records", ">a\nac gt\n>b\nTT\n", {{"a", "ac gt", "AC GT"}, {"b", "TT", "TT"}}},
      {"blanks in a name", ">x y z\nACGT\n", {{"x y z", "ACGT", "ACGT"}}},
      {"marker inside a body line", ">a\nAC>GT\nTT\n", {{"a", "", ""}, {"GT", "TT", "TT"}}},
      {"header after header", ">a\n>b\nCC\n", {{"a", "", ""}, {"b", "CC", "CC"}}},
      {"header on the last line", ">a\nCC\n>b", {{"a", "CC", "CC"}, {"b", "", ""}}},
      {"empty lines skipped, blanks kept", ">a\nAC\n\n  \nGT\n", {{"a", "AC  GT", "AC  GT"}}},
      {"CR LF", ">a\r\nAC\r\nGT\r\n", {{"a", "ACGT", "ACGT"}}},
      {"text before the first header", "junk\n;c\n>a\nA\n", {{"a", "A", "A"}}},
      {"empty name", ">\nA\n", {{"", "A", "A"}}},
      {"only the first marker ends the prefix", "xx>a>b\nA\n", {{"a>b", "A", "A"}}},
      {"no header at all", "ACGT\nACGT\n", {}},
      {"byte 26 ends the text", ">a\nAC\x1a\n>b\nGG\n", {{"a", "AC", "AC"}}},
      {"accents stay as they are", ">a\nac\xe9\n", {{"a", "ac\xe9", "AC\xe9"}}},
  };
  for (const auto& r : rows) EXPECT_EQ(Read(r.bytes), r.records) << r.what;
  // Names and bodies longer than a record keeps beside its start, between short ones.
  const std::string name(40'000, 'n'), body(70'000, 'a'), upper(70'000, 'A');
  const std::vector<TRecord> longOnes = {{name, "C", "C"}, {"b", body, upper}, {"c", "g", "G"}, {name, upper, upper}};
  EXPECT_EQ(Read(">" + name + "\nC\n>b\n" + body + "\n>c\ng\n>" + name + "\n" + upper + "\n"), longOnes);
}

TEST(LoadFasta, AppendsAcrossFilesAndIgnoresMissingOnes) {
  TTempDir dir;
  WriteText(dir / "a.fas", ">a\nA\n>b\nC\n");
  WriteText(dir / "b.fas", ">c\nG\n");
  TSeqSet set;
  EXPECT_EQ(set.LoadFasta(dir / "a.fas"), 2u);
  EXPECT_EQ(set.LoadFasta(dir / "b.fas"), 1u);
  EXPECT_EQ(set.LoadFasta(dir / "missing.fas"), 0u);
  EXPECT_EQ(set.LoadFasta(dir.Path().string()), 0u);
  EXPECT_EQ(set.Count, 3u);
  EXPECT_EQ(set.Seqs[2].Name, "c");
}

// A gzip file gives the records of the text it holds, and one that fails part-way adds none.
TEST(LoadFasta, GzipFilesAndOnesThatFailPartWay) {
  TTempDir dir;
  const std::string text = ">a\r\nac gt\n\n>b\nTT\n>c\n";
  WriteText(dir / "plain.fas", text);
  WriteText(dir / "one.fas", Gzipped(text));
  WriteText(dir / "members.gz", Gzipped(text.substr(0, 5)) + Gzipped(text.substr(5)));
  TSeqSet plain;
  ASSERT_EQ(plain.LoadFasta(dir / "plain.fas"), 3u);
  for (const char* name : {"one.fas", "members.gz"}) {
    TSeqSet set;
    EXPECT_EQ(set.LoadFasta(dir / name), 3u) << name;
    EXPECT_EQ(Records(set), Records(plain)) << name;
  }

  std::string big;
  for (int i = 0; i < 20000; ++i) big += ">s" + std::to_string(i) + "\nACGTACGTACGTACGTACGT\n";
  const std::string packed = Gzipped(big);
  WriteText(dir / "cut.gz", packed.substr(0, packed.size() - 100));
  TSeqSet set;
  set.LoadFasta(dir / "plain.fas");
  EXPECT_THROW(set.LoadFasta(dir / "cut.gz"), EInOutError);
  EXPECT_EQ(set.Count, 3u);
  EXPECT_EQ(Records(set), Records(plain));
  EXPECT_EQ(set.LoadFasta(dir / "plain.fas"), 3u);
  EXPECT_EQ(set.Seqs[5].Name, "c");
}

// The one-pass reader gives what the header search of the whole file gives.
TEST(LoadFasta, SameAsTheHeaderSearchOnRandomText) {
  std::mt19937 rng(7);
  const std::string alphabet = ">>\n\n\r acgtACGT-~\x1a\tN";
  TTempDir dir;
  for (int trial = 0; trial < 400; ++trial) {
    std::string bytes;
    const int len = static_cast<int>(rng() % 200);
    for (int i = 0; i < len; ++i) bytes.push_back(alphabet[rng() % alphabet.size()]);
    // Rarely a byte 26: keep most texts long.
    if (trial % 4 != 0) std::erase(bytes, '\x1a');
    WriteText(dir / "r.fas", bytes);
    TSeqSet fast, literal;
    fast.AddSeq("kept", "", "");
    literal.AddSeq("kept", "", "");
    EXPECT_EQ(fast.LoadFasta(dir / "r.fas"), LiteralLoadFasta(literal, dir / "r.fas"));
    EXPECT_EQ(Records(fast), Records(literal)) << bytes;
    EXPECT_EQ(fast.Count, literal.Count);
  }
}

TEST(TSeq, GapQueries) {
  TSeq s;
  s.Seq = "-A~C-";
  EXPECT_TRUE(s.IsGapChar('-'));
  EXPECT_TRUE(s.IsGapChar('~'));
  EXPECT_FALSE(s.IsGapChar('.'));
  EXPECT_EQ(s.GaplessPositions(), (ADWord{0, 1, 1, 2, 2}));
  EXPECT_EQ(s.Ungapped(), "AC");
  EXPECT_EQ(s.UngappedLength(0), 0);
  EXPECT_EQ(s.UngappedLength(3), 1);
  EXPECT_EQ(s.UngappedLength(5), 2);
  EXPECT_EQ(s.UngappedLength(6), -1);
  TSeq empty;
  EXPECT_TRUE(empty.GaplessPositions().empty());
  EXPECT_EQ(empty.Ungapped(), "");

  TSeqSet set;
  EXPECT_TRUE(set.GaplessPositionTable().empty());
  set.AddSeq("s", s.Seq, s.Seq);
  set.AddSeq("empty", "", "");
  EXPECT_EQ(set.GaplessPositionTable(), (AADWord{{0, 1, 1, 2, 2}, {}}));
}

TEST(Tables, IupacAndAminoAcids) {
  EXPECT_EQ(IupacBasesOf('N'), "ACGT");
  EXPECT_EQ(IupacBasesOf('Y'), "CT");
  EXPECT_EQ(IupacBasesOf('V'), "ACG");
  EXPECT_EQ(IupacBasesOf('n'), "?");
  EXPECT_EQ(IupacBasesOf('U'), "?");
  EXPECT_EQ(IupacBasesOf('-'), "?");
  for (const auto& row : IupacBases) {
    EXPECT_EQ(std::string(row.Bases).size(), row.BaseCount) << row.Code;
    // Complements pair up: the complement of the complement is the code itself.
    const auto back = std::find_if(IupacBases.begin(), IupacBases.end(),
                                   [&](const TIupacBase& r) { return r.Code == row.Complement; });
    ASSERT_NE(back, IupacBases.end());
    EXPECT_EQ(back->Complement, row.Code);
  }
  EXPECT_EQ(AminoAcids[10].Letter, 'L');
  EXPECT_STREQ(AminoAcids[10].CodonB, "TTR");
  EXPECT_EQ(AminoAcids[22].Letter, '*');
  EXPECT_EQ(AminoAcids[23].CodonCount, 64);
  EXPECT_EQ(UnknownAminoAcid.Letter, '?');
  EXPECT_EQ(StripChars("A-C~G", "-~"), "ACG");
}
