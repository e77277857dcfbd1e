#pragma once
// What every alignment reader's fuzz target checks, whatever the bytes: a file is read whole or
// refused whole, every sequence it gives is as long as the others and is its raw text
// upper-cased (with the format's gap symbol read as "-"), and the format told by the content
// reads as the format forced.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "ktSeq/ktSeq.h"
#include "kttf/kttf.h"

struct TFuzzRead {
  bool read = false;
  TSeqSet set;  // a first record "kept", then what the text gave
};

inline TFuzzRead FuzzRead(std::string_view text, TAlignFormat format) {
  TFuzzRead r;
  r.set.AddSeq("kept", "A", "A");
  try {
    const std::uint32_t n = r.set.AddAlignmentText(text, "fuzz", format);
    Check(n + 1 == r.set.Count && r.set.Count == r.set.Seqs.size());
    r.read = true;
  } catch (const EInOutError&) {
    Check(r.set.Count == 1 && r.set.Seqs.size() == 1 && r.set.Seqs[0].Name == "kept");
  }
  return r;
}

inline bool SameRecords(const TSeqSet& a, const TSeqSet& b) {
  if (a.Count != b.Count) return false;
  for (std::size_t i = 0; i < a.Count; ++i) {
    if (a.Seqs[i].Name != b.Seqs[i].Name || a.Seqs[i].RawSeq != b.Seqs[i].RawSeq || a.Seqs[i].Seq != b.Seqs[i].Seq) {
      return false;
    }
  }
  return true;
}

// The first line of the text that is not blank, as the readers are told it.
inline std::string FirstLine(std::string_view text) {
  std::string first;
  bool found = false;
  ForEachTextLine(text, [&](std::string_view line) {
    if (!found && line.find_first_not_of(" \t") != std::string_view::npos) {
      first = line;
      found = true;
    }
  });
  return first;
}

// The symbol that a format reads as "-": none, one, or any that the file declares.
struct TGapSymbol {
  char symbol = 0;
  bool declared = false;
};

// `gap`: the symbol the format reads as "-".
inline TFuzzRead FuzzAlignReader(const std::uint8_t* data, std::size_t size, TAlignFormat format, TGapSymbol gap) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TFuzzRead forced = FuzzRead(text, format);
  if (SniffAlignFormat(FirstLine(text)) == format) {
    const TFuzzRead told = FuzzRead(text, TAlignFormat::Auto);
    Check(told.read == forced.read && SameRecords(told.set, forced.set));
  }
  if (!forced.read) return forced;
  const auto& seqs = forced.set.Seqs;
  for (std::size_t i = 1; i < seqs.size(); ++i) {
    const std::string_view raw = seqs[i].RawSeq, seq = seqs[i].Seq;
    Check(seq.size() == raw.size() && seq.size() == seqs[1].Seq.size());
    for (std::size_t p = 0; p < seq.size(); ++p) {
      const bool gapped = seq[p] == '-' && (gap.declared || raw[p] == gap.symbol);
      Check(gapped || seq[p] == UpperCaseAscii(raw.substr(p, 1))[0]);
    }
  }
  return forced;
}

// Whether a name of the set starts with `c`.
inline bool NameStartsWith(const TSeqSet& set, char c) {
  for (const auto& s : set.Seqs) {
    if (s.Name.starts_with(c)) return true;
  }
  return false;
}

// Written by a writer and read back, the set gives the same names and sequences (with `gap`,
// which the written format reads as a gap, read as "-").
template <typename W>
void FuzzRoundTrip(const TSeqSet& read, W write, char gap = 0) {
  TSeqSet set;  // without the first record "kept"
  for (std::size_t i = 1; i < read.Seqs.size(); ++i) set.AddSeq(read.Seqs[i].Name, read.Seqs[i].Seq, read.Seqs[i].Seq);
  if (set.MaxLength() == 0) return;
  std::string bytes;
  write(set, [&bytes](std::string_view piece) { bytes.append(piece); });
  TSeqSet back;
  back.AddAlignmentText(bytes, "written");
  Check(back.Count == set.Count);
  for (std::size_t i = 0; i < set.Count; ++i) {
    std::string expected(set.Seqs[i].Seq);
    for (char& c : expected) {
      if (gap != 0 && c == gap) c = '-';
    }
    Check(back.Seqs[i].Name == set.Seqs[i].Name && back.Seqs[i].Seq == expected);
  }
}
