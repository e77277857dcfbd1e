/*
 * Sets are written as Clustal or Stockholm into a string, and AddAlignmentText reads that string
 * back, so the round trip checks names and residues rather than the exact layout. What a format
 * cannot hold is asked of AlignmentRefusal, which returns its message instead of throwing.
 */
#include <gtest/gtest.h>

#include "ktSeq/ktSeq.h"

namespace {
using TRecords = std::vector<std::pair<std::string, std::string>>;

TRecords Records(const TSeqSet& set) {
  TRecords out;
  for (const auto& s : set.Seqs) out.emplace_back(std::string(s.Name), std::string(s.Seq));
  return out;
}

TSeqSet SetOf(const TRecords& records) {
  TSeqSet set;
  for (const auto& [name, seq] : records) set.AddSeq(name, seq, seq);
  return set;
}

std::string Written(const TSeqSet& set, bool clustal) {
  std::string bytes;
  // The output may come in several pieces, so the sink appends; assigning would keep only the last
  // one.
  auto sink = [&bytes](std::string_view piece) { bytes.append(piece); };
  clustal ? set.WriteClustal(sink) : set.WriteStockholm(sink);
  return bytes;
}
}  // namespace

TEST(AlignWriters, ClustalAndStockholmReadBackTheSameNamesAndResidues) {
  std::string longSeq;
  for (int i = 0; i < 130; ++i) longSeq += "ACGT-N"[i % 6];  // three Clustal blocks
  // The second row is the first shifted by one column, so rows mixed up between blocks would show.
  // The row of ~ must come back as ~, not as -. At 60 columns the block is just full, and nothing
  // may follow it.
  const TRecords sets[] = {
      {{"O15/1-130", longSeq}, {"b", longSeq.substr(1) + "T"}, {"c~", std::string(130, '~')}},
      {{"one", "A"}},
      {{"x", std::string(60, 'A')}, {"y", std::string(60, 'C')}},  // exactly one block
  };
  for (const auto& records : sets) {
    for (const bool clustal : {true, false}) {
      TSeqSet back;
      back.AddAlignmentText(Written(SetOf(records), clustal), "written", TAlignFormat::Auto);
      EXPECT_EQ(Records(back), records) << (clustal ? "Clustal" : "Stockholm") << " of " << records[0].first;
    }
  }
}

TEST(AlignWriters, ShorterSequencesArePaddedInTheFileOnly) {
  const TSeqSet set = SetOf({{"a", "ACGT"}, {"b", "AC"}});
  TSeqSet back;
  back.AddAlignmentText(Written(set, true), "written");
  EXPECT_EQ(Records(back), (TRecords{{"a", "ACGT"}, {"b", "AC--"}}));
  // The set written from keeps its own lengths; only the text holds the two added gaps.
  EXPECT_EQ(Records(set), (TRecords{{"a", "ACGT"}, {"b", "AC"}}));
}

TEST(AlignWriters, RefusesWhatTheFormatCannotHold) {
  struct Row {
    TRecords records;
    std::string clustal, stockholm;  // the refusals; empty when it can be written
  };
  const Row rows[] = {
      {{{"a", "AC"}, {"b", "GT"}}, "", ""},
      {{{"a", "A C"}},
       "The sequence of \"a\" holds a blank, which Clustal residues cannot hold",
       "The sequence of \"a\" holds a blank, which Stockholm residues cannot hold"},
      {{{"a", ""}, {"b", ""}},
       "The sequences hold no residues: there is no Clustal alignment to write",
       "The sequences hold no residues: there is no Stockholm alignment to write"},
      {{{"#=GC", "AC"}}, "", "The name \"#=GC\" would be read as Stockholm markup"},
      {{{"//", "AC"}}, "", "The name \"//\" would be read as Stockholm markup"},
  };
  for (const auto& row : rows) {
    const TSeqSet set = SetOf(row.records);
    EXPECT_EQ(set.AlignmentRefusal(false), row.clustal) << row.records[0].first;
    EXPECT_EQ(set.AlignmentRefusal(true), row.stockholm) << row.records[0].first;
  }
  // The names written are those checked.
  const std::vector<std::string> names = {"#x"};
  // The stored name "a" would pass; the refusal comes from the name given in its place.
  EXPECT_EQ(SetOf({{"a", "AC"}}).AlignmentRefusal(true, names), "The name \"#x\" would be read as Stockholm markup");
}
