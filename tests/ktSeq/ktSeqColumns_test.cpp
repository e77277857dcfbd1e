#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "LiteralSeq.h"
#include "TestFiles.h"
#include "ktSeq/ktSeq.h"
#include "ktio/IoError.h"

namespace {
using TRecords = std::vector<std::pair<std::string, std::string>>;

// The same text goes in as raw text and as sequence, with no upper-casing, so an edit that touches
// only the sequence shows against the raw text.
TSeqSet SetOf(const TRecords& records) {
  TSeqSet set;
  for (const auto& [name, seq] : records) set.AddSeq(name, seq, seq);
  return set;
}

TSeqSet SetOf(const AString& seqs) {
  TRecords records;
  for (const auto& s : seqs) records.emplace_back("n", s);
  return SetOf(records);
}
}  // namespace

// A column goes only when each sequence long enough to reach it has '-' or '~' there. In {"AC--",
// "A"} columns 3 and 4 exist in the first row alone and hold gaps, so they go; in {"ACGT", "AC--"}
// the G and T keep them.
TEST(RemoveGapOnlyColumns, Examples) {
  struct Row {
    AString before, after;
  };
  const Row rows[] = {
      {{"A-C", "A~C", "AGC"}, {"A-C", "A~C", "AGC"}},
      {{"A-C", "A~C"}, {"AC", "AC"}},
      {{"ACGT", "AC--"}, {"ACGT", "AC--"}},
      {{"AC--", "A"}, {"AC", "A"}},
      {{"A?C", "A.C", "ANC", "AXC"}, {"A?C", "A.C", "ANC", "AXC"}},
      {{"--", "~~"}, {"", ""}},
      {{"", ""}, {"", ""}},
  };
  for (const auto& r : rows) {
    TSeqSet set = SetOf(r.before);
    set.RemoveGapOnlyColumns();
    EXPECT_EQ(set.GetSequences(), r.after);
    EXPECT_EQ(set.Seqs[0].RawSeq, r.before[0]);  // the raw text is never touched
  }
}

TEST(RemoveGapOnlyColumns, SameAsColumnByColumnOnRandomAlignments) {
  std::mt19937 rng(11);
  // Five of the nine characters are gaps, so gap-only columns turn up often. Lengths of 0 to 11
  // mix empty and uneven rows, and the fixed seed repeats the same alignments on each run.
  const std::string alphabet = "--~~-A?N.";
  for (int trial = 0; trial < 500; ++trial) {
    AString seqs(1 + rng() % 5);
    for (auto& s : seqs) {
      s.resize(rng() % 12);
      for (auto& c : s) c = alphabet[rng() % alphabet.size()];
    }
    TSeqSet fast = SetOf(seqs), literal = SetOf(seqs);
    fast.RemoveGapOnlyColumns();
    LiteralRemoveGapOnlyColumns(literal);
    EXPECT_EQ(fast.GetSequences(), literal.GetSequences());
  }
}

TEST(Columns, LengthPaddingDeletion) {
  TSeqSet empty;
  EXPECT_EQ(empty.MaxLength(), 0u);
  empty.PadToMaxLength();
  empty.RemoveGapOnlyColumns();
  EXPECT_TRUE(empty.GetSequences().empty());

  TSeqSet set = SetOf(AString{"ACGT", "", "A"});
  EXPECT_EQ(set.MaxLength(), 4u);
  // Padding fills up to the longest sequence, but an empty sequence stays empty: "A" gains three
  // dashes, "" none.
  set.PadToMaxLength();
  EXPECT_EQ(set.GetSequences(), (AString{"ACGT", "", "A---"}));

  TSeqSet del = SetOf(AString{"ABCDE", "AB", "ABC"});
  // Positions count from 1 and the range is cut at each sequence's end: columns 3 and 4 take C and
  // D from ABCDE, only C from ABC and nothing from AB.
  del.DeleteColumns(3, 2);
  EXPECT_EQ(del.GetSequences(), (AString{"ABE", "AB", "AB"}));
  del.DeleteColumns(2, 10);
  EXPECT_EQ(del.GetSequences(), (AString{"A", "A", "A"}));
  // A start past the end and a count of zero both change nothing.
  del.DeleteColumns(5, 1);
  del.DeleteColumns(1, 0);
  EXPECT_EQ(del.GetSequences(), (AString{"A", "A", "A"}));
}

// Column work moves records within the set's storage: every name and raw text must come out
// where it was, and every sequence as plain string edits make it.
TEST(Columns, NamesAndRawTextsSurviveEveryEdit) {
  struct TModel {
    std::string name, raw, seq;
    bool operator==(const TModel&) const = default;
  };
  auto records = [](const TSeqSet& set) {
    std::vector<TModel> out;
    for (const auto& s : set.Seqs) out.push_back({std::string(s.Name), std::string(s.RawSeq), std::string(s.Seq)});
    return out;
  };
  std::mt19937 rng(5);
  auto textOf = [&rng](std::size_t length, const std::string& from) {
    std::string s(length, ' ');
    for (auto& c : s) c = from[rng() % from.size()];
    return s;
  };
  auto text = [&](std::size_t most, const std::string& from) { return textOf(rng() % (most + 1), from); };
  // Now and then one about as long as the most a record keeps beside its start (32 KB of name,
  // 64 KB of raw text), one byte short of it, at it or past it.
  auto sometimesLong = [&](std::size_t most, std::size_t limit, const std::string& from) {
    return rng() % 16 == 0 ? textOf(limit - 1 + rng() % 3, from) : text(most, from);
  };
  for (int trial = 0; trial < 300; ++trial) {
    TSeqSet set;
    std::vector<TModel> model;
    for (int op = 0; op < 8; ++op) {
      switch (rng() % 4) {
        case 0: {
          // A raw text without lower case is held once with its sequence until an edit parts
          // them: sets of such records only, of others only, and of both.
          static const std::string alphabets[] = {"acgt-~", "ACGT-~", "aCGT-~"};
          const std::string name = sometimesLong(6, 0x7FFF, "nm x");
          const std::string raw = sometimesLong(9, 0xFFFF, alphabets[trial % 3]);
          model.push_back({name, raw, UpperCaseAscii(raw)});
          set.AddSeq(name, raw, model.back().seq);
          break;
        }
        case 1: {
          set.PadToMaxLength();
          std::size_t longest = 0;
          for (const auto& m : model) longest = std::max(longest, m.seq.size());
          for (auto& m : model) {
            if (!m.seq.empty()) m.seq.resize(longest, '-');
          }
          break;
        }
        case 2: {
          const auto pos = static_cast<std::uint32_t>(1 + rng() % 8);
          const auto n = static_cast<std::int32_t>(rng() % 4);
          set.DeleteColumns(pos, n);
          for (auto& m : model) {
            if (n > 0 && m.seq.size() >= pos) m.seq.erase(pos - 1, static_cast<std::size_t>(n));
          }
          break;
        }
        default: {
          TSeqSet literal;
          for (const auto& m : model) literal.AddSeq(m.name, m.raw, m.seq);
          LiteralRemoveGapOnlyColumns(literal);
          model = records(literal);
          set.RemoveGapOnlyColumns();
        }
      }
      ASSERT_EQ(records(set), model) << "trial " << trial << ", step " << op;
      ASSERT_EQ(set.Count, model.size());
    }
  }
}

TEST(Writers, NexusOfTheWorkedExampleThenFasta) {
  TTempDir dir;
  TSeqSet set = SetOf(TRecords{{"a", "ACGT"}, {"b", "AC"}});
  set.SaveNexus(dir / "out.nex");
  // NCHAR is the longest length, 4, and the shorter AC is padded to match it.
  EXPECT_EQ(ReadText(dir / "out.nex"),
            "#NEXUS\r\nBEGIN TAXA;\r\nDIMENSIONS NTAX=2;\r\nTAXLABELS\r\na\r\nb\r\n;\r\nEND;\r\n\r\n"
            "BEGIN CHARACTERS;\r\nDIMENSIONS NCHAR=4;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n"
            "a\tACGT\r\nb\tAC--\r\n;\r\nEND;\r\n");
  // The padding stays for the next write.
  set.SaveFasta(dir / "out.fas", false);
  EXPECT_EQ(ReadText(dir / "out.fas"), ">a\r\nACGT\r\n>b\r\nAC--\r\n");
  set.SaveFasta(dir / "out.fas", true);
  EXPECT_EQ(ReadText(dir / "out.fas"), ">a\r\nACGT\r\n>b\r\nAC--\r\n>a\r\nACGT\r\n>b\r\nAC--\r\n");
}

TEST(Writers, DataTypeLineAndNamesAsStored) {
  TTempDir dir;
  for (const std::uint8_t type : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}}) {
    TSeqSet set = SetOf(TRecords{{"x y;z", "AC"}});
    set.SeqType = type;
    set.SaveNexus(dir / "t.nex");
    const std::string text = ReadText(dir / "t.nex");
    const bool protein = text.find("FORMAT DATATYPE=PROTEIN MISSING=? GAP=-;\r\n") != std::string::npos;
    const bool dna = text.find("FORMAT DATATYPE=DNA MISSING=? GAP=-;\r\n") != std::string::npos;
    // Only type 3 gives PROTEIN; 0, 1 and 2 all give DNA.
    EXPECT_EQ(protein, type == 3);
    EXPECT_EQ(dna, type != 3);
    EXPECT_NE(text.find("TAXLABELS\r\nx y;z\r\n;\r\n"), std::string::npos);
    EXPECT_NE(text.find("MATRIX\r\nx y;z\tAC\r\n"), std::string::npos);
  }
}

TEST(Writers, NexusNamesQuotedOnlyWhenNoPlainWord) {
  // Quoting wraps the name in apostrophes and doubles those inside: a name of two apostrophes
  // becomes four within a pair, six in all. An empty name needs quotes too, while bytes above 0x7f
  // count as word characters.
  const std::pair<std::string, std::string> rows[] = {
      {"seq1", "seq1"},
      {"Pan_troglodytes", "Pan_troglodytes"},  // an underscore is a word character
      {"caf\xc3\xa9.1|x", "caf\xc3\xa9.1|x"},
      {"Homo sapiens COI partial", "'Homo sapiens COI partial'"},
      {"it's", "'it''s'"},
      {"''", "''''''"},
      {"", "''"},
      {"a\tb", "'a\tb'"},
      {"a\x7f", "'a\x7f'"},
  };
  for (const auto& [name, written] : rows) EXPECT_EQ(NexusName(name), written) << name;
  for (const char c : std::string_view("()[]{}/\\,;:=*'\"`+-<>")) {
    const std::string name = std::string("a") + c + "b";
    EXPECT_EQ(NexusName(name).front(), '\'') << name;
  }

  // Quoted on the label line and on the matrix row.
  TTempDir dir;
  TSeqSet set = SetOf(TRecords{{"x y", "AC"}, {"z", "A"}});
  set.SaveNexus(dir / "q.nex", true);
  const std::string quoted = ReadText(dir / "q.nex");
  EXPECT_NE(quoted.find("TAXLABELS\r\n'x y'\r\nz\r\n;\r\n"), std::string::npos);
  EXPECT_NE(quoted.find("MATRIX\r\n'x y'\tAC\r\nz\tA-\r\n;\r\n"), std::string::npos);
}

TEST(Writers, EmptySetLeavesTheFileAlone) {
  TTempDir dir;
  WriteText(dir / "keep.fas", "old");
  // With no records neither writer touches the file, even though both calls would otherwise
  // replace it.
  TSeqSet set;
  set.SaveFasta(dir / "keep.fas", false);
  set.SaveNexus(dir / "keep.fas");
  EXPECT_EQ(ReadText(dir / "keep.fas"), "old");
}

TEST(Writers, UnwritableFileIsAnErrorNamingIt) {
  TTempDir dir;
  TSeqSet set = SetOf(TRecords{{"a", "A"}});
  const std::string bad = dir / "no/such/out.fas";
  try {
    set.SaveFasta(bad, false);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write " + bad + ": No such file or directory");
  }
  EXPECT_THROW(set.SaveNexus(dir.Path().string()), EInOutError);
}

TEST(Writers, PhylipSequentialStrictAndRelaxed) {
  TSeqSet set = SetOf(TRecords{{"Homo_sapiens", "ACGT"}, {"b", "AC"}});
  std::string relaxed;
  set.WritePhylip([&relaxed](std::string_view piece) { relaxed.append(piece); }, false);
  // Padded as the NEXUS writer pads; the residues start in one column, one blank past the longest name.
  EXPECT_EQ(relaxed, "2 4\r\nHomo_sapiens ACGT\r\nb            AC--\r\n");
  const std::vector<std::string> names{"Homo_sapie", "b_2"};
  std::string strict;
  set.WritePhylip([&strict](std::string_view piece) { strict.append(piece); }, true, names);
  EXPECT_EQ(strict, "2 4\r\nHomo_sapieACGT\r\nb_2       AC--\r\n");
}

TEST(Writers, OtherNamesAndTheRnaLine) {
  TSeqSet set = SetOf(TRecords{{"a b", "ACGU"}});
  set.SeqType = kSeqTypeRna;
  const std::vector<std::string> names{"a_b"};
  std::string nexus;
  set.WriteNexus([&nexus](std::string_view piece) { nexus.append(piece); }, false, names);
  EXPECT_NE(nexus.find("TAXLABELS\r\na_b\r\n;"), std::string::npos);
  EXPECT_NE(nexus.find("FORMAT DATATYPE=RNA MISSING=? GAP=-;\r\nMATRIX\r\na_b\tACGU\r\n"), std::string::npos);
  std::string fasta;
  set.WriteFasta([&fasta](std::string_view piece) { fasta.append(piece); }, names);
  EXPECT_EQ(fasta, ">a_b\r\nACGU\r\n");
}

// A writer given the columns RemoveGapOnlyColumns keeps leaves the others out as it writes: the
// same bytes as removing them first and writing every column, and the set as it was. Sequences
// of every length (empty, ending inside a run of kept or of left-out columns) and Clustal blocks
// that begin and end inside runs.
TEST(Writers, GivenColumnsWriteWhatRemovingThemFirstWrites) {
  using TWriter = std::function<void(TSeqSet&, const TChunkSink&, const TColumnSelection*)>;
  const std::pair<const char*, TWriter> writers[] = {
      {"FASTA", [](TSeqSet& s, const TChunkSink& k, const TColumnSelection* c) { s.WriteFasta(k, {}, c); }},
      {"NEXUS", [](TSeqSet& s, const TChunkSink& k, const TColumnSelection* c) { s.WriteNexus(k, false, {}, c); }},
      {"PHYLIP", [](TSeqSet& s, const TChunkSink& k, const TColumnSelection* c) { s.WritePhylip(k, false, {}, c); }},
      {"Clustal", [](TSeqSet& s, const TChunkSink& k, const TColumnSelection* c) { s.WriteClustal(k, {}, c); }},
      {"Stockholm", [](TSeqSet& s, const TChunkSink& k, const TColumnSelection* c) { s.WriteStockholm(k, {}, c); }},
  };
  auto written = [](const TWriter& writer, TSeqSet& set, const TColumnSelection* columns) {
    std::string bytes;
    writer(
        set, [&bytes](std::string_view piece) { bytes.append(piece); }, columns);
    return bytes;
  };
  std::mt19937 rng(23);
  for (int trial = 0; trial < 300; ++trial) {
    // Columns that hold only gaps come in runs of their own.
    const std::size_t length = rng() % 200;
    std::vector<bool> gapOnly(length);
    for (std::size_t i = 0; i < length; ++i) gapOnly[i] = i > 0 && rng() % 4 == 0 ? gapOnly[i - 1] : rng() % 3 == 0;
    AString seqs(1 + rng() % 4);
    for (auto& s : seqs) {
      s.resize(rng() % 3 == 0 ? rng() % (length + 1) : length);
      for (std::size_t i = 0; i < s.size(); ++i) s[i] = gapOnly[i] ? "-~"[rng() % 2] : "AC-~N"[rng() % 5];
    }
    const TSeqSet set = SetOf(seqs);
    for (const auto& [format, writer] : writers) {
      TSeqSet removed = set;
      removed.RemoveGapOnlyColumns();
      const std::string expected = written(writer, removed, nullptr);
      TSeqSet given = set;
      const TColumnSelection columns = given.ResidueColumns();
      ASSERT_EQ(written(writer, given, &columns), expected) << format << ", trial " << trial;
      EXPECT_EQ(given.GetSequences(), seqs) << format;
      for (const bool stockholm : {false, true}) {
        EXPECT_EQ(given.AlignmentRefusal(stockholm, {}, &columns), removed.AlignmentRefusal(stockholm)) << trial;
      }
    }
  }
}

// An output many times the pieces a writer gathers, with rows far longer than a piece and many
// short ones between them: every byte comes out once and in order across the pieces' ends, with
// all columns and with the gap-only ones left out.
TEST(Writers, OutputOfManyPiecesComesOutWhole) {
  TRecords records;
  std::string expectedAll, expectedKept;
  std::mt19937 rng(5);
  for (int i = 0; i < 400; ++i) {
    const std::size_t length = i % 100 == 7 ? (std::size_t{5} << 20) + 3 : rng() % 50000;
    std::string seq(length, 'A');
    for (std::size_t j = 0; j < length; ++j) seq[j] = j % 7 == 3 ? '-' : "ACGT"[rng() % 4];
    std::string kept;
    for (std::size_t j = 0; j < length; ++j) {
      if (j % 7 != 3) kept += seq[j];
    }
    const std::string name = std::to_string(i);
    for (auto [to, residues] : {std::pair{&expectedAll, &seq}, std::pair{&expectedKept, &kept}}) {
      to->append(">").append(name).append("\r\n").append(*residues).append("\r\n");
    }
    records.emplace_back(name, std::move(seq));
  }
  const TSeqSet set = SetOf(records);
  std::string all, leftOut;
  set.WriteFasta([&all](std::string_view piece) { all.append(piece); });
  const TColumnSelection columns = set.ResidueColumns();
  set.WriteFasta([&leftOut](std::string_view piece) { leftOut.append(piece); }, {}, &columns);
  EXPECT_TRUE(all == expectedAll);
  EXPECT_TRUE(leftOut == expectedKept);
}

// Long sequences are looked at many bytes at a time: every byte value, placed early, late and in
// the short tail, must be judged as the code tables say.
TEST(GuessResidueKind, EveryByteAnywhereInALongSequence) {
  std::string base;
  while (base.size() < 100) base += "ACGN-~?.RYKMSWBDHV";
  base.resize(100);
  auto nucleotide = [](char c) {
    return IupacBasesOf(c) != "?" || std::string_view("U-~?.").find(c) != std::string_view::npos;
  };
  for (const std::size_t pos : {std::size_t{0}, std::size_t{31}, std::size_t{40}, std::size_t{95}, std::size_t{99}}) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      std::string seq = base;
      seq[pos] = c;
      const TResidueGuess guess = GuessResidueKind(SetOf(AString{base, seq}));
      const TResidueKind kind = !nucleotide(c) ? TResidueKind::Protein
                                : c == 'U'     ? TResidueKind::Rna
                                               : TResidueKind::Dna;
      EXPECT_EQ(guess.kind, kind) << "byte " << b << " at " << pos;
      EXPECT_EQ(guess.record, kind == TResidueKind::Dna ? 0u : 2u) << "byte " << b << " at " << pos;
      EXPECT_EQ(guess.residue, kind == TResidueKind::Dna ? 0 : c) << "byte " << b << " at " << pos;
    }
  }
  // A T anywhere beside a U makes it DNA.
  std::string u = base, t = base;
  u[70] = 'U';
  t[3] = 'T';
  EXPECT_EQ(GuessResidueKind(SetOf(AString{u, t})).kind, TResidueKind::Dna);
  EXPECT_EQ(GuessResidueKind(SetOf(AString{t, u})).kind, TResidueKind::Dna);
}

TEST(GuessResidueKind, NucleotideCodesOrNot) {
  const struct {
    AString seqs;
    TResidueKind kind;
    std::size_t record;
    char residue;
  } rows[] = {
      {{"ACGT-N?", "RYKMSWBDHV~."}, TResidueKind::Dna, 0, 0},
      {{"ACG-", "ACGU"}, TResidueKind::Rna, 2, 'U'},
      {{"ACGU", "ACGT"}, TResidueKind::Dna, 0, 0},  // U beside T: DNA
      {{"ACGT", "MKVLE"}, TResidueKind::Protein, 2, 'L'},
      {{"ACGTX"}, TResidueKind::Protein, 1, 'X'},
      {{"ACG*"}, TResidueKind::Protein, 1, '*'},
      {{"----"}, TResidueKind::Dna, 0, 0},
      // Past the first eight residues, which are looked at together.
      {{"ACGTACGTACGTACGTACGTA", "ACGAACGAACGAACGAE"}, TResidueKind::Protein, 2, 'E'},
      {{"ACGAACGAACGAACGAU"}, TResidueKind::Rna, 1, 'U'},
      {{"ACGAACGAACGAACGAU", "ACGAACGAACGAACGAACGAACGAT"}, TResidueKind::Dna, 0, 0},
  };
  for (const auto& row : rows) {
    const TResidueGuess guess = GuessResidueKind(SetOf(row.seqs));
    EXPECT_EQ(guess.kind, row.kind) << row.seqs[0];
    EXPECT_EQ(guess.record, row.record) << row.seqs[0];
    EXPECT_EQ(guess.residue, row.residue) << row.seqs[0];
  }
}

// Answers gathered while the FASTA reader reads, record by record and file after file, are those
// of a survey of the set as read; once anything else changes the set, the set's own are given.
TEST(SurveyResidues, WhileReadingAsAfterwards) {
  const TResidueQuestions all{.kind = true, .dot = true, .columns = true};
  auto same = [](const TResidueSurvey& a, const TResidueSurvey& b) {
    if (a.kind.kind != b.kind.kind || a.kind.record != b.kind.record || a.kind.residue != b.kind.residue ||
        a.firstDot != b.firstDot || a.residueColumns.has_value() != b.residueColumns.has_value()) {
      return false;
    }
    if (!a.residueColumns) return true;
    for (std::size_t n = 0; n <= 64; ++n) {
      if (a.residueColumns->KeptOf(n) != b.residueColumns->KeptOf(n)) return false;
    }
    return true;
  };
  const std::pair<const char*, std::function<void(TSeqSet&)>> changes[] = {
      {"AddSeq", [](TSeqSet& s) { s.AddSeq("x", "MK.-E", "MK.-E"); }},
      {"DeleteColumns", [](TSeqSet& s) { s.DeleteColumns(1, 3); }},
      {"RemoveGapOnlyColumns", [](TSeqSet& s) { s.RemoveGapOnlyColumns(); }},
      {"PadToMaxLength", [](TSeqSet& s) { s.PadToMaxLength(); }},
  };
  std::mt19937 rng(11);
  auto text = [&rng] {
    std::string t;
    for (std::size_t r = rng() % 5; r-- > 0;) {
      t += ">n\n";
      for (std::size_t i = rng() % 40; i-- > 0;) t += rng() % 9 == 0 ? '\n' : "ACGTU-~.acgtuEk"[rng() % 15];
      t += '\n';
    }
    return t;
  };
  for (int trial = 0; trial < 300; ++trial) {
    const std::string first = text(), second = text();
    TSeqSet read, plain;
    read.SurveyWhileReading(all);
    for (TSeqSet* set : {&read, &plain}) {
      set->AddFastaText(first);
      set->AddFastaText(second);
    }
    ASSERT_NE(read.SurveyRead(all), nullptr) << trial;
    for (unsigned q = 0; q < 8; ++q) {
      const TResidueQuestions ask{.kind = (q & 1) != 0, .dot = (q & 2) != 0, .columns = (q & 4) != 0};
      ASSERT_TRUE(same(SurveyResidues(read, ask), SurveyResidues(plain, ask))) << first << second << q;
    }
    const auto& [what, change] = changes[static_cast<std::size_t>(trial) % std::size(changes)];
    change(read);
    change(plain);
    ASSERT_TRUE(same(SurveyResidues(read, all), SurveyResidues(plain, all))) << what << "\n" << first << second;
  }
  // Asked of a set that holds records already, the reader gathers nothing the set could take.
  TSeqSet held;
  held.AddFastaText(">a\nLE\n");
  held.SurveyWhileReading(all);
  held.AddFastaText(">b\nAC\n");
  EXPECT_EQ(held.SurveyRead(all), nullptr);
  EXPECT_EQ(SurveyResidues(held, all).kind.kind, TResidueKind::Protein);
}

// Asked together, each question is answered as when asked alone: a kind settled early (protein
// in record 2) stops none of the others.
TEST(SurveyResidues, AllQuestionsInOnePass) {
  const TSeqSet set = SetOf(AString{"AC-T", "MK-E", "A.-~", "A"});
  const TResidueSurvey all = SurveyResidues(set, {.kind = true, .dot = true, .columns = true});
  EXPECT_EQ(all.kind.kind, TResidueKind::Protein);
  EXPECT_EQ(all.kind.record, 2u);
  EXPECT_EQ(all.kind.residue, 'E');
  EXPECT_EQ(all.firstDot, 3u);
  ASSERT_TRUE(all.residueColumns);
  EXPECT_EQ(all.residueColumns->Length(), 3u);
  EXPECT_EQ(all.residueColumns->KeptOf(4), set.ResidueColumns().KeptOf(4));
  EXPECT_FALSE(SurveyResidues(set, {.kind = true}).residueColumns);
  EXPECT_EQ(SurveyResidues(set, {.kind = true}).firstDot, 0u);  // not asked
  EXPECT_EQ(SurveyResidues(SetOf(AString{"AC"}), {.dot = true}).firstDot, 0u);
}
