/*
 * Small alignment texts go into a TSeqSet through AddAlignmentText, and the test compares what
 * comes out: names and residues for a text that is read, the exact message for one that is
 * refused. CheckGood and CheckBad run the tables through Read and Refusal. The tables leave the
 * format to Auto, so a row also depends on the sniffing that picks its reader. LoadFasta is tried
 * on files on disk.
 */
#include "ktSeq/AlignReaders.h"

#include <gtest/gtest.h>

#include "Gzip.h"
#include "TestFiles.h"
#include "ktSeq/ktSeq.h"

namespace {
// Holds copies, so that records outlive the set they came from: Read returns them after its set is
// gone.
struct TRecord {
  std::string name, seq;
  bool operator==(const TRecord&) const = default;
};
using TRecords = std::vector<TRecord>;

TRecords Records(const TSeqSet& set) {
  TRecords out;
  for (const auto& s : set.Seqs) out.push_back({std::string(s.Name), std::string(s.Seq)});
  return out;
}

// Messages put the name "in" after "Cannot read". A refusal is not caught here and ends the
// calling test.
TRecords Read(const std::string& text, TAlignFormat format = TAlignFormat::Auto) {
  TSeqSet set;
  const std::uint32_t n = set.AddAlignmentText(text, "in", format);
  EXPECT_EQ(n, set.Count);
  return Records(set);
}

// The message a text is refused with; empty when it is read.
std::string Refusal(const std::string& text, TAlignFormat format = TAlignFormat::Auto) {
  TSeqSet set;
  // With one record there beforehand, the count after a refusal shows both rows left behind (more
  // than 1) and a set emptied altogether (0).
  set.AddSeq("kept", "A", "A");
  try {
    set.AddAlignmentText(text, "in", format);
  } catch (const EInOutError& e) {
    // Nothing of a refused file stays.
    EXPECT_EQ(set.Count, 1u);
    EXPECT_EQ(set.Seqs.size(), 1u);
    return e.what();
  }
  return {};
}

struct TGood {
  const char* what;
  std::string text;
  TRecords records;
};

struct TBad {
  const char* what;
  std::string text;
  std::string message;
};

void CheckGood(const std::vector<TGood>& rows) {
  for (const auto& r : rows) {
    // Refusal comes first because it reports a refusal's message with the row's label; Read would
    // let the exception out before anything names the row.
    EXPECT_EQ(Refusal(r.text), "") << r.what;
    EXPECT_EQ(Read(r.text), r.records) << r.what;
  }
}

void CheckBad(const std::vector<TBad>& rows) {
  for (const auto& r : rows) EXPECT_EQ(Refusal(r.text), r.message) << r.what;
}
}  // namespace

TEST(SniffAlignFormat, TheFirstLineThatIsNotBlankTells) {
  // FASTA is also the answer when nothing else fits. PHYLIP takes two unsigned whole numbers and
  // nothing more, so "3 120 I" and "3 -1" fall through; #NEXUS may run into a comment bracket but
  // not into a digit.
  const std::pair<const char*, TAlignFormat> rows[] = {
      {">a", TAlignFormat::Fasta},
      {"CLUSTAL W (1.83) multiple sequence alignment", TAlignFormat::Clustal},
      {"CLUSTAL O(1.2.4) multiple sequence alignment", TAlignFormat::Clustal},
      {"# STOCKHOLM 1.0", TAlignFormat::Stockholm},
      {"#NEXUS", TAlignFormat::Nexus},
      {"  #nexus ", TAlignFormat::Nexus},
      {"#NEXUS[written by hand]", TAlignFormat::Nexus},
      {" 3 120", TAlignFormat::Phylip},
      {"3\t120", TAlignFormat::Phylip},
      // a header wins wherever it stands, as the FASTA reader finds it
      {"CLUSTAL >x", TAlignFormat::Fasta},
      {"3 120 I", TAlignFormat::Fasta},
      {"3 -1", TAlignFormat::Fasta},
      {"#NEXUS2", TAlignFormat::Fasta},
      {"junk before the first header", TAlignFormat::Fasta},
  };
  for (const auto& [line, format] : rows) EXPECT_EQ(SniffAlignFormat(line), format) << line;
}

TEST(AlignFormatOfName, NamesTheFormats) {
  // Names and enumerators share one order: name i must give the enumerator of value i, so a new
  // format takes the same place in both.
  for (std::size_t i = 0; i < AlignFormatNames().size(); ++i) {
    EXPECT_EQ(AlignFormatOfName(AlignFormatNames()[i]), static_cast<TAlignFormat>(i));
  }
  EXPECT_FALSE(AlignFormatOfName("Clustal"));
  EXPECT_FALSE(AlignFormatOfName(""));
}

TEST(AlignReaders, FastaReadsAsTheFastaReader) {
  // leading blank lines and text before the first header are passed over as before
  const std::string text = "\n  \njunk\n>a b\nac\n\nGT\n>c\n";
  TSeqSet fasta;
  fasta.AddFastaText(text);
  // The second comparison, against fixed records, fails even if both ways of reading change alike.
  // Lines join across the blank one and are raised to upper case, and a header without residues
  // still makes a record.
  EXPECT_EQ(Read(text), Records(fasta));
  EXPECT_EQ(Read(text), (TRecords{{"a b", "ACGT"}, {"c", ""}}));
}

TEST(ClustalReader, Good) {
  // Rows of later blocks are appended to the sequence of their name: ACGT-A and then CC give
  // ACGT-ACC. The count after the residues and the conservation line, which starts with blanks,
  // must not end up in a sequence.
  CheckGood({
      {"blocks, counts and conservation lines",
       "CLUSTAL W (1.83) multiple sequence alignment\n\n\n"
       "seq1      ACGT-A 6\nseq2      acgtta 6\n          **** *\n\n"
       "seq1      CC 8\nseq2      C- 7\n          *\n",
       {{"seq1", "ACGT-ACC"}, {"seq2", "ACGTTAC-"}}},
      {"CR LF, no counts, no conservation line",
       "CLUSTAL\r\n\r\nx AC\r\ny GT\r\n\r\nx A\r\ny T\r\n",
       {{"x", "ACA"}, {"y", "GTT"}}},
      {"a Stockholm-style name stays whole", "CLUSTAL\n\nO15/1-20 AC\n", {{"O15/1-20", "AC"}}},
      {"header only, after blanks", "\n  CLUSTAL\n", {}},
  });
}

TEST(ClustalReader, Bad) {
  // The first block fixes the names, their order and the number of rows for later blocks. A
  // missing row shows only where its block ends, so the line reported is the blank one (7) or,
  // without it, the file's last (6); the message names the block by its first row's line.
  CheckBad({
      {"a name missing in a later block", "CLUSTAL\n\na AC\nb AC\n\na AC\n\n",
       "Cannot read in: line 7: the block of line 6 ends without \"b\""},
      {"a name missing at the end", "CLUSTAL\n\na AC\nb AC\n\na AC",
       "Cannot read in: line 6: the block of line 6 ends without \"b\""},
      {"names out of order", "CLUSTAL\n\na AC\nb AC\n\nb AC\na AC\n",
       "Cannot read in: line 6: expected \"a\" as in the first block, found \"b\""},
      {"a row too many", "CLUSTAL\n\na AC\n\na AC\nb AC\n",
       "Cannot read in: line 6: a block holds more rows than the first block's 1"},
      {"a row of another width", "CLUSTAL\n\na ACG\nb AC\n",
       "Cannot read in: line 4: \"b\" has 2 columns in this block, the block's first row 3"},
      {"a name twice in the first block", "CLUSTAL\n\na AC\na AC\n",
       "Cannot read in: line 4: \"a\" appears twice in one block"},
      {"a blank inside the residues", "CLUSTAL\n\na AC GT\n",
       "Cannot read in: line 3: expected a name, its residues and perhaps a count"},
  });
  // The format is forced because Auto would take this text for FASTA and never reach the Clustal
  // header check.
  EXPECT_EQ(Refusal(">a\nAC\n", TAlignFormat::Clustal),
            "Cannot read in: line 1: expected the header line starting CLUSTAL");
}

TEST(StockholmReader, Good) {
  // Lines starting #= are left out, dots become - and lower case is raised, so ac.GT gives AC-GT.
  // A later block adds to the record of the same name: b has GT and then two dots, which makes
  // GT--.
  CheckGood({
      {"markup kept out, dots are gaps, names whole",
       "# STOCKHOLM 1.0\n#=GF ID test\n#=GS O15/1-4 AC O15\n\nO15/1-4  ac.GT\n#=GR O15/1-4 SS ..<>.\n"
       "P22/3-6  AC-GT\n#=GC SS_cons ..<>.\n//\n",
       {{"O15/1-4", "AC-GT"}, {"P22/3-6", "AC-GT"}}},
      {"blocks join by name", "# STOCKHOLM 1.0\na AC\nb GT\n\na GG\nb ..\n//\n\n", {{"a", "ACGG"}, {"b", "GT--"}}},
      {"no sequences", "# STOCKHOLM 1.0\n//\n", {}},
  });
}

TEST(StockholmReader, Bad) {
  CheckBad({
      {"no closing line", "# STOCKHOLM 1.0\na AC\n",
       "Cannot read in: line 2: the alignment ends without the closing //"},
      {"a second alignment", "# STOCKHOLM 1.0\na AC\n//\n# STOCKHOLM 1.0\nb AC\n//\n",
       "Cannot read in: line 4: a second alignment begins here; a file is read as one alignment"},
      {"text after the end", "# STOCKHOLM 1.0\na AC\n//\nb AC\n",
       "Cannot read in: line 4: expected nothing after the // that closes the alignment"},
      {"a name without residues", "# STOCKHOLM 1.0\na\n//\n",
       "Cannot read in: line 2: expected a name and its residues"},
      {"rows of different lengths", "# STOCKHOLM 1.0\na AC\nb A\n//\n",
       "Cannot read in: line 4: the alignment closes with \"b\" of 1 columns, \"a\" of 2"},
  });
}

TEST(PhylipReader, Good) {
  // A file declares neither its layout nor strict or relaxed names, so the reader must tell them
  // from the text. In "Homo sapieACGT" a name ending at the blank would leave 9 characters,
  // sapieACGT, where 4 columns are counted; a name of ten characters leaves ACGT, which fits.
  CheckGood({
      {"relaxed sequential, as our writer writes it",
       " 2 8\nHomo_sapiens  ACGTACGT\nPan  ACGTAC--\n",
       {{"Homo_sapiens", "ACGTACGT"}, {"Pan", "ACGTAC--"}}},
      {"relaxed sequential over several lines, blanks in the residues",
       "2 12\na ACGTA CGTAC\nGT\nb ACGTA\nCGTAC GT\n",
       {{"a", "ACGTACGTACGT"}, {"b", "ACGTACGTACGT"}}},
      {"relaxed interleaved", "2 8\na ACGT\nb TTTT\n\nAC-G\nGGGG\n", {{"a", "ACGTAC-G"}, {"b", "TTTTGGGG"}}},
      {"strict: names of ten with blanks, or run into the residues",
       "2 4\nHomo sapieACGT\nPan       AC-T\n",
       {{"Homo sapie", "ACGT"}, {"Pan", "AC-T"}}},
      {"strict interleaved",
       "2 8\nHomo sapieACGT\nPan troglo AC-T\n          GGGG\n          CCCC\n",
       {{"Homo sapie", "ACGTGGGG"}, {"Pan troglo", "AC-TCCCC"}}},
      {"CR LF and a blank line at the end", " 1 2\r\na AC\r\n\r\n", {{"a", "AC"}}},
  });
}

TEST(PhylipReader, Bad) {
  // Surplus rows are refused at the first one, but a line that looks like a counts line gets the
  // message about a second data set. In the last text GT completes a to 4 columns while b stays at
  // 2, so the last block has 1 row.
  CheckBad({
      {"fewer rows than counted", " 3 8\na ACGTACGT\nb ACGTAC--\n",
       "Cannot read in: line 3: the counts line (line 1) says 3 sequences of 8 columns, but the file ends after 2"},
      {"more rows than counted", "1 2\na AC\nb AC\n",
       "Cannot read in: line 3: the counts line (line 1) says 1 sequences of 2 columns, and more rows follow"},
      {"a second data set, as bootstrap replicates come", "1 2\na AC\n1 2\na GT\n",
       "Cannot read in: line 3: a second data set begins here; a file is read as one alignment"},
      {"a row longer than counted", "2 3\na ACG\nb ACGT\n",
       "Cannot read in: line 3: the counts line (line 1) says 2 sequences of 3 columns, but \"b\" has 4"},
      {"an interleaved block short of a row", "2 4\na AC\nb AC\nGT\n",
       "Cannot read in: line 4: the counts line (line 1) says 2 sequences of 4 columns, but the last block has 1 rows"},
  });
  EXPECT_EQ(Refusal("2\na AC\n", TAlignFormat::Phylip),
            "Cannot read in: line 1: expected the counts line: the number of sequences, then of columns");
}

TEST(NexusReader, Good) {
  // The match character stands for the first row's residue in the same column: under ACGTAC,
  // ..-.?. reads as AC-T?C. A declared gap symbol comes out as -, so A~G and TA~ give A-GTA-. A
  // doubled quote inside a quoted name stands for one.
  CheckGood({
      {"as our writer writes it, names quoted",
       "#NEXUS\r\nBEGIN TAXA;\r\nDIMENSIONS NTAX=2;\r\nTAXLABELS\r\n'Homo sapiens'\r\nPan\r\n;\r\nEND;\r\n\r\n"
       "BEGIN CHARACTERS;\r\nDIMENSIONS NCHAR=4;\r\nFORMAT DATATYPE=DNA MISSING=? GAP=-;\r\nMATRIX\r\n"
       "'Homo sapiens'\tACGT\r\nPan\tAC--\r\n;\r\nEND;\r\n",
       {{"Homo sapiens", "ACGT"}, {"Pan", "AC--"}}},
      {"DATA block, comments, matchchar, other blocks skipped, any case",
       "#nexus\n[written [nested] by hand]\nbegin trees; tree t = (a,b); end;\nbegin data;\n"
       "dimensions ntax=3 nchar=6;\nformat datatype=dna matchchar=. gap=- missing=?;\nmatrix\n"
       "a  ACG [first half] TAC\nb  ..-.?.\n'O''Brien' ......\n;\nend;\n",
       {{"a", "ACGTAC"}, {"b", "AC-T?C"}, {"O'Brien", "ACGTAC"}}},
      {"interleaved, a declared gap symbol",
       "#NEXUS\nBEGIN CHARACTERS; DIMENSIONS NCHAR=6; FORMAT INTERLEAVE GAP=~ SYMBOLS=\"A C G T\";\nMATRIX\n"
       "a ACG\nb A~G\n\na TAC\nb TA~\n;\nENDBLOCK;\n",
       {{"a", "ACGTAC"}, {"b", "A-GTA-"}}},
      {"no matrix", "#NEXUS\nBEGIN TREES; TREE t=(a,b); END;\n", {}},
  });
}

TEST(NexusReader, Bad) {
  const std::string head = "#NEXUS\nBEGIN DATA; DIMENSIONS NTAX=2 NCHAR=4;\nMATRIX\n";
  CheckBad({
      {"a row cut short", head + "a ACGT\nb AC\n;\nEND;\n",
       "Cannot read in: line 6: the matrix ends with \"b\" at 2 of 4 columns"},
      {"a row too long", head + "a ACGTA\nb ACGT\n;\nEND;\n",
       "Cannot read in: line 4: \"a\" has more than the 4 columns of NCHAR"},
      {"the file ends in the matrix", head + "a ACGT\nb ACGT\n",
       "Cannot read in: line 5: the file ends inside the MATRIX (expected ;)"},
      {"fewer rows than NTAX", head + "a ACGT\n;\nEND;\n",
       "Cannot read in: line 5: the matrix holds 1 rows, NTAX says 2"},
      {"no END", head + "a ACGT\nb ACGT\n;\n",
       "Cannot read in: line 6: the file ends inside the block DATA (expected END;)"},
      {"a comment never closed", "#NEXUS\n[open\nBEGIN DATA;\n",
       "Cannot read in: line 2: a comment [ is never closed with ]"},
      {"no NCHAR", "#NEXUS\nBEGIN DATA;\nMATRIX\na A\n;\nEND;\n",
       "Cannot read in: line 3: expected DIMENSIONS NCHAR= before MATRIX"},
      {"the first row holds the match character",
       "#NEXUS\nBEGIN DATA; DIMENSIONS NCHAR=2; FORMAT MATCHCHAR=.;\nMATRIX\na A.\nb ..\n;\nEND;\n",
       "Cannot read in: line 6: the first row holds the MATCHCHAR ."},
      {"a transposed matrix", "#NEXUS\nBEGIN DATA; DIMENSIONS NCHAR=2; FORMAT TRANSPOSE;\n",
       "Cannot read in: line 2: a matrix in FORMAT TRANSPOSE is not read"},
      {"a set of states", head + "a AC{GT}T\n",
       "Cannot read in: line 4: a set of states in braces or parentheses is not read"},
      {"a second matrix", head + "a ACGT\nb ACGT\n;\nEND;\nBEGIN CHARACTERS;\n",
       "Cannot read in: line 8: a second character matrix begins here; a file is read as one alignment"},
      {"text between blocks", "#NEXUS\nMATRIX\n", "Cannot read in: line 2: expected BEGIN and the name of a block"},
      {"a count without its value", "#NEXUS\nBEGIN DATA;\nDIMENSIONS NCHAR;\n",
       "Cannot read in: line 3: expected a whole number after NCHAR="},
  });
}

TEST(LoadFasta, ReadsEveryFormatFromAFileGzipOrNot) {
  TTempDir dir;
  const std::string clustal = "CLUSTAL\n\na AC\nb G-\n";
  WriteText(dir / "aln.fas", clustal);  // the name says FASTA; the content decides
  WriteText(dir / "aln.gz", Gzipped(clustal, 6));
  for (const char* name : {"aln.fas", "aln.gz"}) {
    TSeqSet set;
    EXPECT_EQ(set.LoadFasta(dir / name), 2u) << name;
    EXPECT_EQ(Records(set), (TRecords{{"a", "AC"}, {"b", "G-"}})) << name;
  }
  // A refusal names the file as the tools do, and adds nothing.
  WriteText(dir / "bad.phy", "3 2\na AC\n");
  // The two records loaded first must survive, and the one row the refused file does hold must not
  // join them.
  TSeqSet set;
  set.LoadFasta(dir / "aln.fas");
  try {
    set.LoadFasta(dir / "bad.phy");
    ADD_FAILURE() << "read";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read " + (dir / "bad.phy") +
                                         ": line 2: the counts line (line 1) says 3 sequences of 2 columns, but the "
                                         "file ends after 1");
  }
  EXPECT_EQ(set.Count, 2u);
}

TEST(LoadFasta, AForcedFormatOverridesTheContent) {
  // Read as FASTA, a PHYLIP file is text before the first header: no record.
  EXPECT_EQ(Read("2 2\na AC\nb GT\n", TAlignFormat::Fasta), TRecords{});
  EXPECT_EQ(Read("2 2\na AC\nb GT\n", TAlignFormat::Phylip), (TRecords{{"a", "AC"}, {"b", "GT"}}));
  // The text is complete Stockholm, yet it is refused: a forced format does not give way to the
  // one the header tells.
  EXPECT_EQ(Refusal("# STOCKHOLM 1.0\n//\n", TAlignFormat::Nexus),
            "Cannot read in: line 1: expected the header line #NEXUS");
}
