#include "ktSeq/ktSeq.h"

#include <gtest/gtest.h>

#include <random>

#include "Gzip.h"
#include "LiteralSeq.h"
#include "TestFiles.h"

namespace {
// The raw text keeps the case of the file and seq has its ASCII letters raised, as "ac gt" and "AC
// GT". Equality covers all three fields, so one comparison checks a whole record.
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
  // The two counts agree only because the set starts empty: the call returns the records it added,
  // while Count covers the whole set.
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
  // A missing file and a folder both add nothing and return 0 without throwing, unlike a gzip file
  // that breaks off.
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
  // The split after five bytes falls inside the first body line, between a and c, so a record must
  // carry over from one gzip member to the next.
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
  // The packed text has to be longer than 100 bytes, or the subtraction below would wrap round;
  // twenty thousand different names see to that.
  const std::string packed = Gzipped(big);
  WriteText(dir / "cut.gz", packed.substr(0, packed.size() - 100));
  TSeqSet set;
  set.LoadFasta(dir / "plain.fas");
  EXPECT_THROW(set.LoadFasta(dir / "cut.gz"), EInOutError);
  // The three earlier records survive the failed load, and the set stays usable: the next load
  // fills indexes 3 to 5, ending with c.
  EXPECT_EQ(set.Count, 3u);
  EXPECT_EQ(Records(set), Records(plain));
  EXPECT_EQ(set.LoadFasta(dir / "plain.fas"), 3u);
  EXPECT_EQ(set.Seqs[5].Name, "c");
}

// The one-pass reader gives what the header search of the whole file gives.
TEST(LoadFasta, SameAsTheHeaderSearchOnRandomText) {
  std::mt19937 rng(7);
  // Markers and line ends are doubled to make headers, empty lines and markers within a line
  // frequent.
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
    // A record already present shows whether loading leaves earlier ones alone and counts only the
    // new ones.
    fast.AddSeq("kept", "", "");
    literal.AddSeq("kept", "", "");
    EXPECT_EQ(fast.LoadFasta(dir / "r.fas"), LiteralLoadFasta(literal, dir / "r.fas"));
    EXPECT_EQ(Records(fast), Records(literal)) << bytes;
    EXPECT_EQ(fast.Count, literal.Count);
  }
}

namespace {
// The records of `bytes` handed to the reader in pieces of `size` bytes.
std::vector<TRecord> ReadInPieces(std::string_view bytes, std::size_t size) {
  TSeqSet set;
  TFastaReader reader(set);
  for (std::size_t at = 0; at < bytes.size() && reader.Feed(bytes.substr(at, size)); at += size) {
  }
  EXPECT_EQ(reader.Finish(), set.Count);
  return Records(set);
}

// What the header search of the whole file reads.
std::vector<TRecord> ReadLiterally(const std::string& bytes) {
  TTempDir dir;
  WriteText(dir / "in.fas", bytes);
  TSeqSet set;
  LiteralLoadFasta(set, dir / "in.fas");
  return Records(set);
}

std::string Body(std::size_t n, std::size_t width, const char* lineEnd) {
  std::string body;
  for (std::size_t i = 0; i < n; ++i) {
    body.push_back("ACGTacgt-N"[i * 7 % 10]);
    if ((i + 1) % width == 0) body += lineEnd;
  }
  return body;
}
}  // namespace

// However the text is cut into pieces, the reader gives what the header search gives: each case
// puts something that a piece boundary can split where the sizes cut it.
TEST(FastaReader, TheSameRecordsInEveryCut) {
  const std::string cases[] = {
      ">a\nAC>b c>d\nGT\n",
      ">a\r\nAC\r\nGT\r\n>b\r\n\r\nTT",
      ">a\nACGT\x1aTT\n>b\nCC\n",
      ">a\x1a"
      "b\nCC\n",
      ">a\n>b\n\n>c\n>d",
      "junk\nx>y\nAC\n",
      "\r\n\r\n  \n>a\nAC",
      ">only a name",
      ">a\n" + Body(200, 60, "\n") + ">b\n" + Body(333, 61, "\r\n") + "TT>c\n" + Body(95, 1000, "\n"),
      ">a\n" + Body(150, 1, "\r\n") + "\n" + Body(90, 3, "\r\r\n"),
  };
  for (const auto& bytes : cases) {
    const auto expected = ReadLiterally(bytes);
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{33}, bytes.size()}) {
      EXPECT_EQ(ReadInPieces(bytes, size), expected) << size << ": " << bytes;
    }
  }
}

// Random texts with long bodies, where whole lines are copied in blocks, and rare headers,
// read in pieces of a random size.
TEST(FastaReader, SameAsTheHeaderSearchInRandomPieces) {
  std::mt19937 rng(11);
  const std::string alphabet = "ACGTacgt-~N.  \t\n\n\n\r";
  for (int trial = 0; trial < 300; ++trial) {
    std::string bytes;
    const int len = static_cast<int>(rng() % 3000);
    for (int i = 0; i < len; ++i) {
      const auto r = rng() % 400;
      bytes.push_back(r == 0 ? '>' : r == 1 && trial % 4 == 0 ? '\x1a' : alphabet[r % alphabet.size()]);
    }
    EXPECT_EQ(ReadInPieces(bytes, 1 + rng() % 300), ReadLiterally(bytes)) << bytes;
  }
}

// A file read in pieces of its own: where the first lines are blank, the format is told line by
// line and the reader takes over the open line; the piece boundary falls at every place of a
// line, of a header and of a CR LF in turn.
TEST(LoadFasta, PiecesOfALargeFileJoinWhereverTheyCut) {
  std::string records;
  for (std::size_t i = 0; records.size() < 140000; ++i) {
    records += ">s" + std::to_string(i) + (i % 2 ? "\r\n" : "\n") + Body(61 * 3 + i % 5, 61, i % 2 ? "\r\n" : "\n");
  }
  for (std::size_t shift = 0; shift < 70; ++shift) {
    const std::string bytes = std::string(shift % 3, '\n') + std::string(shift, ' ') + "\n" + records;
    EXPECT_EQ(Read(bytes), ReadInPieces(bytes, bytes.size())) << shift;
  }
}

TEST(TSeq, GapQueries) {
  TSeq s;
  s.Seq = "-A~C-";
  EXPECT_TRUE(s.IsGapChar('-'));
  EXPECT_TRUE(s.IsGapChar('~'));
  EXPECT_FALSE(s.IsGapChar('.'));
  // Each entry counts the residues up to and including its column, so a gap repeats the count
  // before it: "-A~C-" gives 0, 1, 1, 2, 2.
  EXPECT_EQ(s.GaplessPositions(), (ADWord{0, 1, 1, 2, 2}));
  EXPECT_EQ(s.Ungapped(), "AC");
  EXPECT_EQ(s.UngappedLength(0), 0);
  EXPECT_EQ(s.UngappedLength(3), 1);
  EXPECT_EQ(s.UngappedLength(5), 2);
  // A position past the end gives -1, which keeps it apart from a true count of 0.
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
  // The lookup is case-sensitive, so lower-case codes must be raised first; a code outside the
  // table gives "?".
  EXPECT_EQ(IupacBasesOf('n'), "?");
  EXPECT_EQ(IupacBasesOf('U'), "?");
  EXPECT_EQ(IupacBasesOf('-'), "?");
  for (const auto& row : IupacBases) {
    EXPECT_EQ(std::string(row.Bases).size(), row.BaseCount) << row.Code;
    // Complements pair up: the complement of the complement is the code itself.
    const auto back = std::find_if(IupacBases.begin(), IupacBases.end(),
                                   [&](const TIupacBase& r) { return r.Code == row.Complement; });
    // Must hold before the next check, which reads through the iterator.
    ASSERT_NE(back, IupacBases.end());
    EXPECT_EQ(back->Complement, row.Code);
  }
  EXPECT_EQ(AminoAcids[10].Letter, 'L');
  // TTR covers TTA and TTG, as R stands for A or G.
  EXPECT_STREQ(AminoAcids[10].CodonB, "TTR");
  EXPECT_EQ(AminoAcids[22].Letter, '*');
  EXPECT_EQ(AminoAcids[23].CodonCount, 64);
  EXPECT_EQ(UnknownAminoAcid.Letter, '?');
  EXPECT_EQ(StripChars("A-C~G", "-~"), "ACG");
}
