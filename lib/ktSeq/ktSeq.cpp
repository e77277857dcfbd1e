#include "ktSeq.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "AlignReaders.h"
#include "ktio/InputFile.h"
#include "kttf/kttf.h"

// Each row gives a code, its bases, their number and the code of the complementary set: Y is C or
// T, whose complements G and A make R. S and W are their own complements.
const std::array<TIupacBase, 15> IupacBases = {{
    {'A', "A", 1, 'T'},
    {'C', "C", 1, 'G'},
    {'G', "G", 1, 'C'},
    {'T', "T", 1, 'A'},
    {'Y', "CT", 2, 'R'},
    {'R', "AG", 2, 'Y'},
    {'K', "GT", 2, 'M'},
    {'M', "AC", 2, 'K'},
    {'S', "CG", 2, 'S'},
    {'W', "AT", 2, 'W'},
    {'B', "CGT", 3, 'V'},
    {'D', "AGT", 3, 'H'},
    {'H', "ACT", 3, 'D'},
    {'V', "ACG", 3, 'B'},
    {'N', "ACGT", 4, 'N'},
}};

// The first codon pattern is one that covers all codons of the row but may match others too: YTN
// for leucine also matches TTY, which is phenylalanine. The second and third together match just
// the row's codons, and the number counts these. For STOP, TAR and TRA share TAA, so the count is
// 3.
const std::array<Taa, 24> AminoAcids = {{
    {"Alanine", "Ala", 'A', "GCN", "GCN", "", 4},    {"Asparagine/Aspartate", "Asx", 'B', "RAY", "RAY", "", 4},
    {"Cysteine", "Cys", 'C', "TGY", "TGY", "", 2},   {"Aspartate", "Asp", 'D', "GAY", "GAY", "", 2},
    {"Glutamate", "Glu", 'E', "GAR", "GAR", "", 2},  {"Phenylalanine", "Phe", 'F', "TTY", "TTY", "", 2},
    {"Glycine", "Gly", 'G', "GGN", "GGN", "", 4},    {"Histidine", "His", 'H', "CAY", "CAY", "", 2},
    {"Isoleucine", "Ile", 'I', "ATH", "ATH", "", 3}, {"Lysine", "Lys", 'K', "AAR", "AAR", "", 2},
    {"Leucine", "Leu", 'L', "YTN", "CTN", "TTR", 6}, {"Methionine", "Met", 'M', "ATG", "ATG", "", 1},
    {"Asparagine", "Asn", 'N', "AAY", "AAY", "", 2}, {"Proline", "Pro", 'P', "CCN", "CCN", "", 4},
    {"Glutamine", "Gln", 'Q', "CAR", "CAR", "", 2},  {"Arginine", "Arg", 'R', "MGN", "CGN", "AGR", 6},
    {"Serine", "Ser", 'S', "WSN", "TCN", "AGY", 6},  {"Threonine", "Thr", 'T', "ACN", "ACN", "", 4},
    {"Valine", "Val", 'V', "GTN", "GTN", "", 4},     {"Tryptophan", "Trp", 'W', "TGG", "TGG", "", 1},
    {"Tyrosine", "Tyr", 'Y', "TAY", "TAY", "", 2},   {"Glutamine/Glutamate", "Glx", 'Z', "SAR", "SAR", "", 4},
    {"STOP", "STP", '*', "TRR", "TAR", "TRA", 3},    {"Any Amino Acid", "Any", 'X', "NNN", "NNN", "", 64},
}};

const Taa UnknownAminoAcid = {"Unknown Amino Acid", "???", '?', "XXX", "XXX", "", 64};

std::string_view IupacBasesOf(char code) {
  for (const auto& row : IupacBases) {
    if (row.Code == code) return row.Bases;
  }
  return "?";
}

namespace {
// What each byte says of the residue kind, as bits: no nucleotide code (gaps, "?" and "." aside),
// T, U; and whether it is ".".
constexpr std::uint8_t kNoNucleotide = 1;
constexpr std::uint8_t kT = 2;
constexpr std::uint8_t kU = 4;
constexpr std::uint8_t kDot = 8;

std::array<std::uint8_t, 256> ResidueBits() {
  std::array<std::uint8_t, 256> bits{};
  bits.fill(kNoNucleotide);
  for (const char c : std::string_view("-~?.")) bits[static_cast<unsigned char>(c)] = 0;
  for (const auto& row : IupacBases) bits[static_cast<unsigned char>(row.Code)] = 0;
  bits['T'] = kT;
  bits['U'] = kU;
  bits['.'] = kDot;
  return bits;
}

// The bits of every byte of `seq` joined. Eight bytes come from one load and their lookups do not
// wait on each other: over twice the speed of a lookup per byte.
std::uint8_t JoinedBitsScalar(std::string_view seq, const std::array<std::uint8_t, 256>& bits) {
  std::uint8_t joined = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(seq.data());
  const std::size_t n = seq.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    joined |= static_cast<std::uint8_t>(bits[w & 0xFF] | bits[(w >> 8) & 0xFF] | bits[(w >> 16) & 0xFF] |
                                        bits[(w >> 24) & 0xFF] | bits[(w >> 32) & 0xFF] | bits[(w >> 40) & 0xFF] |
                                        bits[(w >> 48) & 0xFF] | bits[w >> 56]);
  }
  for (; i < n; ++i) joined |= bits[p[i]];
  return joined;
}

// A column is kept when a sequence long enough to reach it holds other than a gap there: marks
// in `keep` those of `seq`. The marks are reached through a pointer of their own, so that the
// loop vectorises, 32 bytes at a time where the processor can.
__attribute__((target_clones("avx2", "default"))) void MarkResidueColumns(std::string_view seq, unsigned char* keep) {
  const char gap = TSeq::GapChar[0];
  const char altGap = TSeq::AltGapChar[0];
  const char* p = seq.data();
  for (std::size_t j = 0; j < seq.size(); ++j) keep[j] |= static_cast<unsigned char>((p[j] != gap) & (p[j] != altGap));
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with AVX2, 32 bytes at a time, and the column marks (`keep`, when given) in the same
// pass: a byte's class is the AND of a lookup by its low and one by its high half. Each class bit
// stands for one high half and a set of low halves, so the AND is exact: A-N codes (high half 4),
// R-Y codes but T and U (5), T, U, "-" and "." (2), "?" (3), "~" (7). A byte of class 0 is no
// nucleotide code; bytes from 0x80 look up 0.
constexpr std::uint8_t kClassT = 0x04;
constexpr std::uint8_t kClassU = 0x08;

__attribute__((target("avx2"))) std::uint8_t JoinedBitsAvx2(std::string_view seq,
                                                            const std::array<std::uint8_t, 256>& bits,
                                                            unsigned char* keep) {
  const __m128i low =
      _mm_setr_epi8(0, 0x01, 0x03, 0x03, 0x05, 0x08, 0x02, 0x03, 0x01, 0x02, 0, 0x01, 0, 0x11, 0x51, 0x20);
  const __m128i high = _mm_setr_epi8(0, 0, 0x10, 0x20, 0x01, 0x0E, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i lowTable = _mm256_broadcastsi128_si256(low);
  const __m256i highTable = _mm256_broadcastsi128_si256(high);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i dot = _mm256_set1_epi8('.');
  const __m256i gap = _mm256_set1_epi8(TSeq::GapChar[0]);
  const __m256i altGap = _mm256_set1_epi8(TSeq::AltGapChar[0]);
  const __m256i one = _mm256_set1_epi8(1);
  __m256i classes = zero, none = zero, dots = zero;
  const char* p = seq.data();
  const std::size_t n = seq.size();
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i c =
        _mm256_and_si256(_mm256_shuffle_epi8(lowTable, _mm256_and_si256(v, nibble)),
                         _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble)));
    classes = _mm256_or_si256(classes, c);
    none = _mm256_or_si256(none, _mm256_cmpeq_epi8(c, zero));
    dots = _mm256_or_si256(dots, _mm256_cmpeq_epi8(v, dot));
    if (keep != nullptr) {
      const __m256i gaps = _mm256_or_si256(_mm256_cmpeq_epi8(v, gap), _mm256_cmpeq_epi8(v, altGap));
      auto* k = reinterpret_cast<__m256i*>(keep + i);
      _mm256_storeu_si256(k, _mm256_or_si256(_mm256_loadu_si256(k), _mm256_andnot_si256(gaps, one)));
    }
  }
  std::uint8_t joined = JoinedBitsScalar(seq.substr(i), bits);
  if (keep != nullptr) MarkResidueColumns(seq.substr(i), keep + i);
  if (_mm256_movemask_epi8(none) != 0) joined |= kNoNucleotide;
  if (_mm256_movemask_epi8(dots) != 0) joined |= kDot;
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(kClassT)), zero)) != -1)
    joined |= kT;
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(kClassU)), zero)) != -1)
    joined |= kU;
  return joined;
}
#endif

// The bits of every byte of `seq` joined, and its columns marked in `keep` when given.
std::uint8_t JoinedBits(std::string_view seq, const std::array<std::uint8_t, 256>& bits, unsigned char* keep) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return JoinedBitsAvx2(seq, bits, keep);
#endif
  if (keep != nullptr) MarkResidueColumns(seq, keep);
  return JoinedBitsScalar(seq, bits);
}
}  // namespace

void TResidueTally::Add(std::string_view seq) {
  static const std::array<std::uint8_t, 256> bits = ResidueBits();
  ++records_;
  const bool kind = ask_.kind && !protein_, dot = ask_.dot && survey_.firstDot == 0;
  if (!kind && !dot && !ask_.columns) return;
  if (ask_.columns && keep_.size() < seq.size()) keep_.resize(seq.size(), 0);
  // One pass for every question.
  const std::uint8_t joined = JoinedBits(seq, bits, ask_.columns ? keep_.data() : nullptr);
  if (kind) {
    if (joined & kNoNucleotide) {
      const char c = *std::find_if(seq.begin(), seq.end(),
                                   [](char r) { return bits[static_cast<unsigned char>(r)] & kNoNucleotide; });
      survey_.kind = {TResidueKind::Protein, records_, c};
      protein_ = true;
    }
    anyT_ = anyT_ || (joined & kT) != 0;
    if (firstU_.record == 0 && (joined & kU) != 0) firstU_ = {TResidueKind::Rna, records_, 'U'};
  }
  if (dot && (joined & kDot) != 0) survey_.firstDot = records_;
}

TResidueSurvey TResidueTally::Result() const {
  TResidueSurvey survey = survey_;
  if (!protein_ && firstU_.record != 0 && !anyT_) survey.kind = firstU_;
  if (ask_.columns) survey.residueColumns = TColumnSelection::Marked(keep_);
  return survey;
}

TResidueSurvey SurveyResidues(const TSeqSet& set, TResidueQuestions ask) {
  const TResidueTally* read = set.SurveyRead(ask);
  TResidueTally tally(ask);
  if (read == nullptr) {
    for (std::size_t i = 0; i < set.Seqs.size() && tally.Open(); ++i) tally.Add(set.Seqs[i].Seq);
    read = &tally;
  }
  // Only what is asked, also from answers gathered for more questions.
  TResidueSurvey survey = read->Result();
  if (!ask.kind) survey.kind = {};
  if (!ask.dot) survey.firstDot = 0;
  if (!ask.columns) survey.residueColumns.reset();
  return survey;
}

TResidueGuess GuessResidueKind(const TSeqSet& set) { return SurveyResidues(set, {.kind = true}).kind; }

std::string StripChars(std::string_view s, std::string_view chars) { return FilterChars(true, s, chars); }

// ---- TSeq ----

bool TSeq::IsGapChar(char c) const {
  // Only the first character of each gap string counts here, and an empty string matches nothing.
  return (!AltGapChar.empty() && c == AltGapChar[0]) || (!GapChar.empty() && c == GapChar[0]);
}

std::string TSeq::Ungapped() const { return FilterChars(true, Seq, GapChar + AltGapChar); }

std::int32_t TSeq::UngappedLength(std::uint32_t n) const {
  // The count covers the first n columns, so n equal to the length is valid and -1 marks only a
  // larger n.
  if (n > Seq.size()) return -1;
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < n; ++i) count += !IsGapChar(Seq[i]);
  return count;
}

ADWord TSeq::GaplessPositions() const {
  ADWord positions(Seq.size());
  std::uint32_t counter = 0;
  for (std::size_t i = 0; i < Seq.size(); ++i) {
    // A residue is counted before its column is stored, so positions start at 1 and a gap repeats
    // the number before it. With - as the gap, "-A-C" gives 0, 1, 1, 2.
    counter += !IsGapChar(Seq[i]);
    positions[i] = counter;
  }
  return positions;
}

// ---- TSeqArray ----

namespace {
// Lengths within a record are kept in 32 bits, as sequence lengths are everywhere.
std::uint32_t RecordLength(std::size_t n) {
  if (n > UINT32_MAX) throw std::length_error("A FASTA record longer than 4 GB cannot be held");
  return static_cast<std::uint32_t>(n);
}
}  // namespace

const TSeq TSeqArray::operator[](std::size_t i) const {
  const std::string_view text(text_);
  const std::size_t start = StartOf(i);
  const bool seqIsRaw = SeqIsRaw(i);
  const auto [name, raw] = LengthsOf(i);
  const std::size_t seqStart = start + name + (seqIsRaw ? 0 : raw);
  TSeq s;
  s.Name = text.substr(start, name);
  s.RawSeq = text.substr(start + name, raw);
  s.Seq = text.substr(seqStart, seqIsRaw ? raw : EndOf(i) - seqStart);
  return s;
}

const TSeqArray::TLongLengths& TSeqArray::LongLengths(std::size_t i) const {
  return *std::lower_bound(long_.begin(), long_.end(), i,
                           [](const TLongLengths& l, std::size_t record) { return l.Record < record; });
}

void TSeqArray::SetLastLengths(std::uint32_t name, std::uint32_t raw) {
  std::uint32_t& word = index_.back().Lengths;
  const std::uint32_t flag = word & kSeqIsRaw;
  if ((word & ~kSeqIsRaw) == kLongLengths) long_.pop_back();
  if (name < kLongName && raw < kLongRaw) {
    word = flag | name << 16 | raw;
  } else {
    long_.push_back({index_.size() - 1, name, raw});
    word = flag | kLongLengths;
  }
}

void TSeqArray::Begin(std::string_view name) {
  const std::uint32_t nameLength = RecordLength(name.size());
  rawLower_ = false;
  rawLowerKnown_ = true;
  high_.Add(index_.size(), text_.size());
  index_.push_back({static_cast<std::uint32_t>(text_.size()), 0});
  SetLastLengths(nameLength, 0);
  text_.Append(name);
}

namespace {
// Copies `n` bytes to `to` without their LFs and CRs; returns how many it copied, and sets
// `lower` when one is a lower-case letter, so that the record's end need not look again.
// Scalar, and branch-free: a byte is always written, and kept by moving on past it.
std::size_t CopyWithoutBreaksScalar(const char* from, std::size_t n, char* to, bool& lower) {
  char* out = to;
  unsigned char any = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = from[i];
    *out = c;
    out += (c != '\n') & (c != '\r');
    any |= static_cast<unsigned char>(static_cast<unsigned char>(c - 'a') < 26);
  }
  lower = lower || any != 0;
  return static_cast<std::size_t>(out - to);
}

#if defined(__x86_64__) && defined(__GNUC__)
// For each set of break positions in 8 bytes, the shuffle that moves the other bytes to the front.
std::array<std::uint64_t, 256> PackShuffles() {
  std::array<std::uint64_t, 256> shuffles{};
  for (unsigned breaks = 0; breaks < 256; ++breaks) {
    std::uint64_t shuffle = 0;
    unsigned kept = 0;
    for (unsigned j = 0; j < 8; ++j) {
      if ((breaks >> j & 1) == 0) shuffle |= std::uint64_t{j} << (8 * kept++);
    }
    shuffles[breaks] = shuffle;
  }
  return shuffles;
}

// The same, 32 bytes at a time: a block without a break is stored as it is, one with a single
// run of breaks as two pieces, one with more is packed 8 bytes at a time by a shuffle. Stores may
// run past the bytes kept, never past `to + n`.
__attribute__((target("avx2,popcnt"))) std::size_t CopyWithoutBreaksAvx2(const char* from, std::size_t n, char* to,
                                                                         bool& lower) {
  static const std::array<std::uint64_t, 256> shuffles = PackShuffles();
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i a = _mm256_set1_epi8('a');
  const __m256i z = _mm256_set1_epi8(25);
  __m256i lowers = _mm256_setzero_si256();
  char* out = to;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i fromA = _mm256_sub_epi8(v, a);
    lowers = _mm256_or_si256(lowers, _mm256_cmpeq_epi8(_mm256_min_epu8(fromA, z), fromA));
    const auto breaks = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, lf), _mm256_cmpeq_epi8(v, cr))));
    if (breaks == 0) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
      out += 32;
      continue;
    }
    // One line end (LF or CR LF) with a block after it, the usual case for lines of 32 bytes or
    // more: the bytes after it move down in one unaligned load and store.
    if (((breaks + (breaks & (0u - breaks))) & breaks) == 0 && i + 64 <= n) {
      const auto at = static_cast<unsigned>(__builtin_ctz(breaks));
      const auto count = static_cast<unsigned>(_mm_popcnt_u32(breaks));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + at + count)));
      out += 32 - count;
      continue;
    }
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned b = breaks >> (8 * k) & 0xFF;
      const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i + 8 * k));
      const __m128i shuffle = _mm_cvtsi64_si128(static_cast<long long>(shuffles[b]));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, shuffle));
      out += 8 - _mm_popcnt_u32(b);
    }
  }
  lower = lower || _mm256_movemask_epi8(lowers) != 0;
  return static_cast<std::size_t>(out - to) + CopyWithoutBreaksScalar(from + i, n - i, out, lower);
}
#endif

std::size_t CopyWithoutBreaks(std::string_view text, char* to, bool& lower) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  if (avx2) return CopyWithoutBreaksAvx2(text.data(), text.size(), to, lower);
#endif
  return CopyWithoutBreaksScalar(text.data(), text.size(), to, lower);
}
}  // namespace

void TSeqArray::AppendName(std::string_view piece) {
  for (auto cr = piece.find('\r'); cr != std::string_view::npos; cr = piece.find('\r')) {
    text_.Append(piece.substr(0, cr));
    piece.remove_prefix(cr + 1);
  }
  text_.Append(piece);
  SetLastLengths(RecordLength(text_.size() - StartOf(size() - 1)), 0);
}

void TSeqArray::AppendRawLines(std::string_view lines) {
  const std::size_t at = text_.size();
  text_.CutTo(at + CopyWithoutBreaks(lines, text_.Grow(lines.size()), rawLower_));
}

namespace {
// Branch-free, so that the loop vectorises.
bool HasLowerCase(const char* s, std::size_t n) {
  unsigned char any = 0;
  for (std::size_t i = 0; i < n; ++i) any |= static_cast<unsigned char>(static_cast<unsigned char>(s[i] - 'a') < 26);
  return any != 0;
}
}  // namespace

void TSeqArray::End() {
  const std::size_t i = size() - 1;
  const std::uint32_t name = NameLength(i);
  const std::size_t raw = StartOf(i) + name;
  std::uint32_t rawLength = 0;
  try {
    rawLength = RecordLength(text_.size() - raw);
  } catch (const std::length_error&) {
    Truncate(i);  // the set stays as it was before the record
    throw;
  }
  SetLastLengths(name, rawLength);
  if (!(rawLowerKnown_ ? rawLower_ : HasLowerCase(text_.data() + raw, rawLength))) {
    index_.back().Lengths |= kSeqIsRaw;
    return;
  }
  text_.AppendOwn(raw, rawLength);
  UpperCaseAsciiInPlace(text_.data() + raw + rawLength, rawLength);
}

void TSeqArray::Truncate(std::size_t count) {
  if (count >= size()) return;
  ++changes_;
  text_.CutTo(StartOf(count));
  index_.resize(count);
  high_.Truncate(count);
  while (!long_.empty() && long_.back().Record >= count) long_.pop_back();
}

void TSeqArray::Add(std::string_view name, std::string_view rawSeq, std::string_view seq) {
  ++changes_;
  const std::uint32_t rawLength = RecordLength(rawSeq.size());
  RecordLength(seq.size());
  Begin(name);
  SetLastLengths(NameLength(size() - 1), rawLength);
  text_.Append(rawSeq);
  if (seq == rawSeq) {
    SetSeqIsRaw(size() - 1, true);
  } else {
    text_.Append(seq);
  }
}

// Moves the records up from the last, so that each lands where no record still to be moved is.
void TSeqArray::Spread(const std::vector<std::size_t>& sizes,
                       const std::function<void(std::size_t i, std::size_t held)>& fill) {
  std::vector<std::uint64_t> from(size());
  THighBits moved;
  std::size_t end = text_.size(), total = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    from[i] = StartOf(i);
    moved.Add(i, total);
    index_[i].StartLow = static_cast<std::uint32_t>(total);
    total += sizes[i];
  }
  high_ = std::move(moved);
  text_.Grow(total - text_.size());
  for (std::size_t i = size(); i-- > 0;) {
    const std::size_t held = end - from[i];
    end = from[i];
    std::memmove(text_.data() + StartOf(i), text_.data() + from[i], held);
    fill(i, held);
  }
}

void TSeqArray::ShrinkSeqs(const std::function<std::size_t(std::size_t seqLength)>& length,
                           const std::function<std::size_t(std::string_view seq, char* to)>& edit) {
  ++changes_;
  std::vector<std::size_t> lengths(size());
  bool rawChanges = false, ownChanges = false;
  for (std::size_t i = 0; i < size(); ++i) {
    const std::size_t n = SeqLength(i);
    lengths[i] = length(n);
    if (lengths[i] != n) (SeqIsRaw(i) ? rawChanges : ownChanges) = true;
  }
  // A sequence that is its raw text and changes needs bytes of its own after that text: its new
  // form, written as the records spread, or a copy to shrink below when others shrink too.
  if (rawChanges) {
    std::vector<std::size_t> sizes(size());
    for (std::size_t i = 0; i < size(); ++i) {
      const bool changes = SeqIsRaw(i) && lengths[i] != RawLength(i);
      sizes[i] = EndOf(i) - StartOf(i) + (!changes ? 0 : ownChanges ? RawLength(i) : lengths[i]);
    }
    Spread(sizes, [&](std::size_t i, std::size_t) {
      const std::uint32_t rawLength = RawLength(i);
      if (!SeqIsRaw(i) || lengths[i] == rawLength) return;
      char* raw = text_.data() + RawStart(i);
      SetSeqIsRaw(i, false);
      if (ownChanges) {
        std::memcpy(raw + rawLength, raw, rawLength);
      } else {
        edit(std::string_view(raw, rawLength), raw + rawLength);
      }
    });
    if (!ownChanges) return;
  }
  // The records move down in order; the high bits of their new starts are kept apart until all
  // have moved, as each old start is where the record before it ends.
  THighBits moved;
  std::size_t to = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    const std::size_t from = StartOf(i), seqFrom = RawStart(i) + RawLength(i), end = EndOf(i);
    const std::size_t head = seqFrom - from;
    if (to != from) std::memmove(text_.data() + to, text_.data() + from, head);
    moved.Add(i, to);
    index_[i].StartLow = static_cast<std::uint32_t>(to);
    to += head;
    if (!SeqIsRaw(i)) to += edit(std::string_view(text_).substr(seqFrom, end - seqFrom), text_.data() + to);
  }
  high_ = std::move(moved);
  text_.CutTo(to);
}

void TSeqArray::PadSeqs(const std::function<std::size_t(std::size_t seqLength)>& padding) {
  ++changes_;
  std::vector<std::size_t> pads(size()), sizes(size());
  std::size_t extra = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    pads[i] = padding(SeqLength(i));
    extra += pads[i];
    sizes[i] = EndOf(i) - StartOf(i) + pads[i] + (SeqIsRaw(i) && pads[i] != 0 ? RawLength(i) : 0);
  }
  if (extra == 0) return;
  Spread(sizes, [&](std::size_t i, std::size_t held) {
    if (pads[i] == 0) return;
    char* at = text_.data() + StartOf(i) + held;
    if (SeqIsRaw(i)) {
      const std::uint32_t rawLength = RawLength(i);
      std::memcpy(at, text_.data() + RawStart(i), rawLength);
      at += rawLength;
      SetSeqIsRaw(i, false);
    }
    std::memset(at, TSeq::GapChar[0], pads[i]);
  });
}

// ---- TSeqSet: reading ----

// Every line holding ">" starts a record named by what follows its first ">"; the other lines
// after a header are its body. A piece is searched for the next ">" once: every whole line
// before the line that holds it is body, copied in one go. A body line that a piece leaves open
// is copied too, and taken back if the next piece shows it holds a ">".
bool TFastaReader::Feed(std::string_view piece) {
  if (ended_) return false;
  if (const auto eof = piece.find('\x1a'); eof != std::string_view::npos) {
    piece = piece.substr(0, eof);
    ended_ = true;
  }
  TSeqArray& seqs = set_.Seqs;
  while (!piece.empty()) {
    if (at_ == TAt::Name) {
      const auto lf = piece.find('\n');
      seqs.AppendName(piece.substr(0, lf));
      if (lf == std::string_view::npos) break;
      piece.remove_prefix(lf + 1);
      at_ = TAt::Body;
      lineStart_ = seqs.RawEnd();
      continue;
    }
    const auto gt = piece.find('>');
    if (at_ == TAt::Body) {
      const std::string_view body = piece.substr(0, gt);
      const auto lf = body.rfind('\n');
      if (lf != std::string_view::npos) {
        seqs.AppendRawLines(body.substr(0, lf + 1));
        lineStart_ = seqs.RawEnd();
      }
      if (gt == std::string_view::npos) {
        seqs.AppendRawLines(lf == std::string_view::npos ? body : body.substr(lf + 1));
        break;
      }
      // The header's line began in an earlier piece: what of it was taken as body goes.
      if (lf == std::string_view::npos) seqs.DropRawFrom(lineStart_);
      seqs.End();
      set_.SurveyRecordRead();
    } else if (gt == std::string_view::npos) {
      break;
    }
    seqs.Begin({});
    ++added_;
    at_ = TAt::Name;
    piece.remove_prefix(gt + 1);
  }
  return !ended_;
}

std::uint32_t TFastaReader::Finish() {
  if (at_ != TAt::Preamble) {
    set_.Seqs.End();
    set_.SurveyRecordRead();
  }
  at_ = TAt::Preamble;
  set_.Count = static_cast<std::uint32_t>(set_.Seqs.size());
  return added_;
}

// The text of one input to the reader of its format: the one forced, or the one its first line
// that is not blank tells. Until that line, and for the other formats, the text goes line by
// line; FASTA text then goes to the FASTA reader as it comes. Only the other formats count lines
// for their messages.
class TAlignInput {
 public:
  TAlignInput(TSeqSet& set, std::string inputName, TAlignFormat format)
      : set_(set), inputName_(std::move(inputName)), fasta_(set), format_(format) {}

  bool Feed(std::string_view piece) {
    if (format_ == TAlignFormat::Fasta) return fasta_.Feed(piece);
    const bool more = splitter_.Feed(piece, [this](std::string_view line) { Line(line); });
    if (more && format_ == TAlignFormat::Fasta) fasta_.Feed(splitter_.TakeOpenLine());
    return more;
  }

  std::uint32_t Finish() {
    splitter_.Finish([this](std::string_view line) { Line(line); });
    if (!reader_) return fasta_.Finish();
    const std::size_t before = set_.Seqs.size();
    reader_->End(number_);
    return static_cast<std::uint32_t>(set_.Seqs.size() - before);
  }

 private:
  void Line(std::string_view line) {
    if (format_ == TAlignFormat::Fasta) {
      fasta_.Feed(line);
      fasta_.Feed("\n");
      return;
    }
    ++number_;
    if (reader_) return reader_->Line(line, number_);
    // Blank lines before a FASTA file's first header are ignored, and no other format begins
    // with one.
    if (align::IsBlankLine(line)) return;
    if (format_ == TAlignFormat::Auto) format_ = SniffAlignFormat(line);
    if (format_ == TAlignFormat::Fasta) return Line(line);
    reader_ = MakeReader();
    reader_->Line(line, number_);
  }

  std::unique_ptr<TAlignReader> MakeReader() {
    switch (format_) {
      case TAlignFormat::Clustal:
        return MakeClustalReader(set_, inputName_);
      case TAlignFormat::Stockholm:
        return MakeStockholmReader(set_, inputName_);
      case TAlignFormat::Phylip:
        return MakePhylipReader(set_, inputName_);
      default:
        return MakeNexusReader(set_, inputName_);
    }
  }

  TSeqSet& set_;
  std::string inputName_;
  TFastaReader fasta_;
  TAlignFormat format_;
  TLineSplitter splitter_;
  std::unique_ptr<TAlignReader> reader_;
  std::uint64_t number_ = 0;
};

// Names and raw residues are bytes of the file and each sequence is as long as its raw text:
// twice the file's (decompressed) size holds all that the file can add.
std::uint32_t TSeqSet::LoadFasta(const std::string& fileName, TAlignFormat format) {
  if (!Ttf::CanOpen(fileName)) return 0;
  TTextInput input(fileName);
  const std::string name = InputName(fileName);
  ReadingFile(name, [&] { Seqs.Reserve(2 * static_cast<std::size_t>(input.ExpectedSize())); });
  // A file that fails part-way (a damaged gzip file, a read error, a malformed alignment) adds
  // nothing: the set keeps only whole files.
  const std::size_t before = Seqs.size();
  try {
    TAlignInput text(*this, name, format);
    input.ReadChunks([&](std::string_view piece) { return text.Feed(piece); });
    return ReadingFile(name, [&] { return text.Finish(); });
  } catch (...) {
    Seqs.Truncate(before);
    Count = static_cast<std::uint32_t>(before);
    throw;
  }
}

std::uint32_t TSeqSet::AddFastaText(std::string_view text) {
  Seqs.Reserve(2 * text.size());
  TFastaReader reader(*this);
  reader.Feed(text);
  return reader.Finish();
}

std::uint32_t TSeqSet::AddAlignmentText(std::string_view text, const std::string& inputName, TAlignFormat format) {
  Seqs.Reserve(2 * text.size());
  const std::size_t before = Seqs.size();
  try {
    TAlignInput input(*this, inputName, format);
    input.Feed(text);
    return input.Finish();
  } catch (...) {
    Seqs.Truncate(before);
    Count = static_cast<std::uint32_t>(before);
    throw;
  }
}

void TSeqSet::AddSeq(std::string_view name, std::string_view rawSeq, std::string_view seq) {
  // The sequence is stored as given, without the upper-casing that End does, and may differ in
  // length from the raw one.
  Seqs.Add(name, rawSeq, seq);
  Count = static_cast<std::uint32_t>(Seqs.size());
}

void TSeqSet::SurveyWhileReading(TResidueQuestions ask) {
  read_.emplace(ask);
  readChanges_ = Seqs.changes_;
  if (!Seqs.empty()) ++readChanges_;  // answers only for the records read from now on
}

const TResidueTally* TSeqSet::SurveyRead(TResidueQuestions ask) const {
  const bool holds = read_ && readChanges_ == Seqs.changes_ && read_->Records() == Seqs.size();
  return holds && read_->Answers(ask) ? &*read_ : nullptr;
}

void TSeqSet::SurveyRecordRead() {
  if (!read_ || readChanges_ != Seqs.changes_ || read_->Records() + 1 != Seqs.size()) return;
  read_->Add(Seqs[Seqs.size() - 1].Seq);
}

AADWord TSeqSet::GaplessPositionTable() const {
  AADWord table;
  table.reserve(Seqs.size());
  // Rows follow the order of the set, and each is as long as its own sequence, gaps included.
  for (const auto& s : Seqs) table.push_back(s.GaplessPositions());
  return table;
}
