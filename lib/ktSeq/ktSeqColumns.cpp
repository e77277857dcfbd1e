// TSeqSet as an alignment: length, padding, column deletion and the writers.
#include <algorithm>
#include <cstring>

#include "ktSeq.h"
#include "ktio/OutputFile.h"

// Handles a set of sequences as the rows of an alignment: pads them, deletes columns and writes
// FASTA, NEXUS or PHYLIP text. A column selection is a list of runs, each a zero-based start and a
// count, stored with the number of kept columns before each run. A writer obtains its selection
// first, then sends each row through TColumnSelection::Put. In-place deletion goes through
// ShrinkSeqs with one callback for the new length and one for the copying, and the two must agree.
std::uint32_t TSeqSet::MaxLength() const {
  std::size_t longest = 0;
  for (const auto& s : Seqs) longest = std::max(longest, s.Seq.size());
  return static_cast<std::uint32_t>(longest);
}

void TSeqSet::PadToMaxLength() {
  if (Count == 0) return;
  const std::uint32_t length = MaxLength();
  // The callback gives the number of gaps to add: lengths 5, 3 and 0 yield 0, 2 and 0, so an empty
  // sequence stays empty.
  Seqs.PadSeqs([length](std::size_t n) { return n == 0 ? 0 : length - n; });
}

AString TSeqSet::GetSequences() const {
  AString out;
  out.reserve(Seqs.size());
  for (const auto& s : Seqs) out.emplace_back(s.Seq);
  return out;
}

// Here pos counts from 1. With pos 3 and n 2, ACGTA becomes ACA; ACG has one column left to cut
// and becomes AC; a sequence shorter than pos is untouched.
void TSeqSet::DeleteColumns(std::uint32_t pos, std::int32_t n) {
  if (pos == 0 || n <= 0) return;
  auto length = [pos, n](std::size_t seqLength) {
    return seqLength < pos ? seqLength : seqLength - std::min(static_cast<std::size_t>(n), seqLength - (pos - 1));
  };
  // Makes the same cut as the length callback, so the size returned matches the size announced.
  Seqs.ShrinkSeqs(length, [pos, n](std::string_view seq, char* to) {
    std::size_t kept = seq.size();
    if (seq.size() >= pos) {
      const std::size_t cut = std::min(static_cast<std::size_t>(n), seq.size() - (pos - 1));
      kept -= cut;
      std::memmove(to, seq.data(), pos - 1);
      std::memmove(to + pos - 1, seq.data() + pos - 1 + cut, kept - (pos - 1));
    } else {
      std::memmove(to, seq.data(), kept);
    }
    return kept;
  });
}

// Runs must be ascending and must not overlap. For {2,3} and {8,4}, at_ becomes 0, 3 and length_
// 7: column 3 of the kept ones is source column 8.
TColumnSelection::TColumnSelection(std::vector<TRun> runs) : runs_(std::move(runs)) {
  at_.reserve(runs_.size());
  for (const TRun& run : runs_) {
    at_.push_back(length_);
    length_ += run.Count;
  }
}

std::size_t TColumnSelection::KeptOf(std::size_t seqLength) const {
  // A sequence that reaches past the last run, as every row of an aligned set does.
  if (runs_.empty() || seqLength >= runs_.back().From + runs_.back().Count) return length_;
  std::size_t kept = 0;
  for (const TRun& run : runs_) {
    if (run.From >= seqLength) break;
    kept += std::min(run.Count, seqLength - run.From);
  }
  return kept;
}

// Works even when `to` is the start of seq: with ascending runs, kept never exceeds run.From, so a
// copy never overwrites bytes a later run still needs. Returns the same number as KeptOf.
std::size_t TColumnSelection::CopyKept(std::string_view seq, char* to) const {
  const std::size_t n = seq.size();
  std::size_t kept = 0;
  for (const TRun& run : runs_) {
    if (run.From >= n) break;
    const std::size_t count = std::min(run.Count, n - run.From);
    std::memmove(to + kept, seq.data() + run.From, count);
    kept += count;
  }
  return kept;
}

// Calls take(first, n, put) for each piece of the kept columns [from, from + count): offset in
// seq, length, offset in the output. For runs {2,3} and {8,4}, from 4 and count 2 give the single
// call take(9, 2, 0) if seq has 11 columns or more. `from` must not exceed Length().
template <typename TTake>
void TColumnSelection::ForRuns(std::string_view seq, std::size_t from, std::size_t count, const TTake& take) const {
  // The run that holds column `from` of the kept ones.
  std::size_t r = static_cast<std::size_t>(std::upper_bound(at_.begin(), at_.end(), from) - at_.begin());
  // upper_bound gives the first run that begins after `from`, so the one before it holds the
  // column; r is 0 here only when there are no runs.
  r -= r > 0 ? 1 : 0;
  for (std::size_t put = 0; r < runs_.size() && put < count; ++r) {
    const std::size_t skip = from > at_[r] ? from - at_[r] : 0;
    const std::size_t first = runs_[r].From + skip;
    if (first >= seq.size()) break;
    const std::size_t n = std::min({runs_[r].Count - skip, seq.size() - first, count - put});
    take(first, n, put);
    put += n;
  }
}

// Writes exactly count bytes: the kept columns from `from` on, then gaps where the sequence ends
// early.
void TColumnSelection::Put(TAlignOut& out, std::string_view seq, std::size_t from, std::size_t count) const {
  if (count == 0) return;
  std::size_t end = 0;
  char* to = out.Room(count);
  if (to == nullptr) {
    ForRuns(seq, from, count, [&](std::size_t first, std::size_t n, std::size_t put) {
      out.Put(seq.substr(first, n));
      end = put + n;
    });
    return out.PutGaps(count - end);
  }
  // Runs of a few dozen bytes each: copied 32 bytes at a time where the sequence goes on that
  // far, what is copied past a run's end overwritten by the next or left in the slack.
  ForRuns(seq, from, count, [&](std::size_t first, std::size_t n, std::size_t put) {
    const char* run = seq.data() + first;
    // The last block starts before n, so it reads fewer than kSlack bytes beyond the run; this
    // test keeps that inside seq. Near the sequence's end the exact length is copied.
    if (first + n + TAlignOut::kSlack <= seq.size()) {
      for (std::size_t k = 0; k < n; k += TAlignOut::kSlack) std::memcpy(to + put + k, run + k, TAlignOut::kSlack);
    } else {
      std::memcpy(to + put, run, n);
    }
    end = put + n;
  });
  // Must follow the copying, since a block copy can leave stray residues after the last run's end.
  // When nothing was copied, end is 0 and the row is all gaps.
  std::memset(to + end, TSeq::GapChar[0], count - end);
}

void TAlignOut::PutGaps(std::size_t n) {
  static const std::string gaps(256, TSeq::GapChar[0]);
  // For n = 600 this puts 256 twice and leaves 88 for the final call.
  for (; n > gaps.size(); n -= gaps.size()) Put(gaps);
  Put(std::string_view(gaps).substr(0, n));
}

// Flags 0 1 1 0 1 give the runs {1,2} and {4,1}: ascending and separate, as the constructor needs.
TColumnSelection TColumnSelection::Marked(const std::vector<unsigned char>& keep) {
  std::vector<TRun> runs;
  for (std::size_t i = 0; i < keep.size();) {
    while (i < keep.size() && !keep[i]) ++i;
    const std::size_t from = i;
    while (i < keep.size() && keep[i]) ++i;
    if (i > from) runs.push_back({from, i - from});
  }
  return TColumnSelection(std::move(runs));
}

TColumnSelection TSeqSet::ResidueColumns() const { return *SurveyResidues(*this, {.columns = true}).residueColumns; }

// Each sequence moves its kept runs of columns down in place, once.
void TSeqSet::RemoveGapOnlyColumns() {
  if (Count == 0) return;
  const TColumnSelection kept = ResidueColumns();
  if (kept.Length() == MaxLength()) return;
  Seqs.ShrinkSeqs([&kept](std::size_t n) { return kept.KeptOf(n); },
                  [&kept](std::string_view seq, char* to) { return kept.CopyKept(seq, to); });
}

namespace {
// A row of the padded forms: its kept columns, then gaps up to the written length unless the
// row has none (an empty sequence stays empty, as PadToMaxLength leaves it).
void PaddedRow(TAlignOut& out, std::string_view seq, const TColumnSelection& columns) {
  columns.Put(out, seq, 0, columns.KeptOf(seq.size()) == 0 ? 0 : columns.Length());
}
}  // namespace

// Rows are not padded: the count passed to Put is what this sequence itself keeps. Names, when
// given, replace the stored ones, and there must be one for every sequence.
void TSeqSet::WriteFasta(const TChunkSink& sink, std::span<const std::string> names,
                         const TColumnSelection* columns) const {
  TAlignOut out(sink);
  const TColumnSelection kept = WrittenColumns(columns);
  for (std::size_t i = 0; i < Seqs.size(); ++i) {
    const TSeq s = Seqs[i];
    out.Put(">");
    out.Put(names.empty() ? s.Name : names[i]);
    out.Put("\r\n");
    kept.Put(out, s.Seq, 0, kept.KeptOf(s.Seq.size()));
    out.Put("\r\n");
  }
  out.Flush();
}

void TSeqSet::SaveFasta(const std::string& fileName, bool append) const {
  // Returns before the file is touched, so an existing one keeps its contents.
  if (Count == 0) return;
  WriteFileStreamed(fileName, append, [this](const TChunkSink& sink) { WriteFasta(sink); });
}

// A plain NEXUS word is not empty and holds no blank, no control character and none of the
// punctuation ()[]{}/\,;:=*'"`+-<> (NEXUS's own punctuation plus the quote and comment
// characters). An underscore stays: it is a word character, and readers keep it as written.
std::string NexusName(std::string_view name) {
  static constexpr std::string_view kPunctuation = "()[]{}/\\,;:=*'\"`+-<>";
  const bool plain = !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    // Without the cast, bytes from 0x80 up could be negative and count as control characters; with
    // it, UTF-8 letters stay plain.
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 0x7F || kPunctuation.find(c) != std::string_view::npos;
  });
  if (plain) return std::string(name);
  std::string quoted = "'";
  for (const char c : name) {
    // A quote inside the name is doubled: it's becomes 'it''s'.
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  quoted += '\'';
  return quoted;
}

void TSeqSet::WriteNexus(const TChunkSink& sink, bool quoteNames, std::span<const std::string> names,
                         const TColumnSelection* columns) {
  TAlignOut out(sink);
  const TColumnSelection kept = PaddedColumns(columns);
  const auto length = static_cast<std::uint32_t>(kept.Length());
  auto line = [&out](std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    out.Put(a);
    out.Put(b);
    out.Put(c);
    out.Put("\r\n");
  };
  line("#NEXUS");
  line("BEGIN TAXA;");
  line("DIMENSIONS NTAX=", IntStr(Count), ";");
  line("TAXLABELS");
  // Lives outside the lambda because name() returns a view into it; a quoted view holds only until
  // the next name() call.
  std::string quoted;
  auto name = [&](std::size_t i) {
    const std::string_view n = names.empty() ? Seqs[i].Name : std::string_view(names[i]);
    if (!quoteNames) return n;
    quoted = NexusName(n);
    return std::string_view(quoted);
  };
  for (std::size_t i = 0; i < Seqs.size(); ++i) line(name(i));
  line(";");
  line("END;");
  line("");
  line("BEGIN CHARACTERS;");
  line("DIMENSIONS NCHAR=", IntStr(length), ";");
  line(SeqType == kSeqTypeProtein ? "FORMAT DATATYPE=PROTEIN MISSING=? GAP=-;"
       : SeqType == kSeqTypeRna   ? "FORMAT DATATYPE=RNA MISSING=? GAP=-;"
                                  : "FORMAT DATATYPE=DNA MISSING=? GAP=-;");
  line("MATRIX");
  for (std::size_t i = 0; i < Seqs.size(); ++i) {
    out.Put(name(i));
    out.Put("\t");
    PaddedRow(out, Seqs[i].Seq, kept);
    out.Put("\r\n");
  }
  line(";");
  line("END;");
  out.Flush();
}

// An empty set writes nothing, as the FASTA writer does.
void TSeqSet::SaveNexus(const std::string& fileName, bool quoteNames) {
  if (Count == 0) return;
  WriteFileStreamed(fileName, false, [this, quoteNames](const TChunkSink& sink) { WriteNexus(sink, quoteNames); });
}

std::string PhylipHead(std::size_t count, std::uint32_t length) {
  return IntStr(static_cast<std::uint32_t>(count)) + " " + IntStr(length) + "\r\n";
}

std::vector<std::string> PhylipNameFields(const std::vector<std::string_view>& names, bool strict) {
  std::size_t width = kPhylipStrictNameLength;
  if (!strict) {
    width = 0;
    for (const auto n : names) width = std::max(width, n.size() + 1);
  }
  std::vector<std::string> fields;
  fields.reserve(names.size());
  for (const auto n : names) {
    std::string field(n);
    // The max stops resize from cutting a name longer than the strict width. In the relaxed form,
    // names a and seq12 give width 6, so even the longest is followed by a space.
    field.resize(std::max(width, field.size()), ' ');
    fields.push_back(std::move(field));
  }
  return fields;
}

// The result views the names held by the set, so it is valid only while those stay unchanged.
std::vector<std::string_view> NamesOf(const TSeqSet& set) {
  std::vector<std::string_view> names;
  names.reserve(set.Seqs.size());
  for (const auto& s : set.Seqs) names.push_back(s.Name);
  return names;
}

void TSeqSet::WritePhylip(const TChunkSink& sink, bool strict, std::span<const std::string> names,
                          const TColumnSelection* columns) {
  TAlignOut out(sink);
  const TColumnSelection kept = PaddedColumns(columns);
  const auto length = static_cast<std::uint32_t>(kept.Length());
  std::vector<std::string_view> written = NamesOf(*this);
  if (!names.empty()) written.assign(names.begin(), names.end());
  const auto fields = PhylipNameFields(written, strict);
  out.Put(PhylipHead(Seqs.size(), length));
  for (std::size_t i = 0; i < Seqs.size(); ++i) {
    out.Put(fields[i]);
    PaddedRow(out, Seqs[i].Seq, kept);
    out.Put("\r\n");
  }
  out.Flush();
}
