#include "Resample.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ktio/InputFile.h"
#include "ktio/OutputFile.h"

namespace tindra {

// Takes one round per binary digit of `steps`, at most 64, and leaves the state alone for 0. All
// products wrap at 32 bits, just as in RandomIndex.
void TRandomStream::Skip(std::uint64_t steps) {
  // Square-and-multiply over the affine step x -> a x + c: after the loop the state is
  // accMul * state + accAdd with the step applied `steps` times.
  std::uint32_t mul = 134775813u;
  std::uint32_t add = 1u;
  std::uint32_t accMul = 1u;
  std::uint32_t accAdd = 0u;
  // With a = 134775813 and 3 steps, the first round gives accMul = a and accAdd = 1, the second
  // a^3 and a^2 + a + 1, which is what three single steps from x add up to.
  for (; steps != 0; steps >>= 1) {
    if (steps & 1u) {
      accMul *= mul;
      accAdd = accAdd * mul + add;
    }
    // Doing x -> m x + c twice gives m^2 x + (m + 1) c, so `add` must be updated while `mul` still
    // has its old value.
    add = (mul + 1u) * add;
    mul *= mul;
  }
  RandomState = accMul * RandomState + accAdd;
}

std::string ResampleRefusal(const TSeqSet& set, const std::string& fileName) {
  if (set.Seqs.empty()) return "No sequence could be read from " + InputName(fileName);
  for (std::size_t i = 0; i < set.Seqs.size(); ++i) {
    if (set.Seqs[i].Seq.empty()) {
      return "Sequence " + IntStr(static_cast<std::uint32_t>(i + 1)) + " (" + std::string(set.Seqs[i].Name) + ") in " +
             InputName(fileName) + " is empty";
    }
  }
  return {};
}

namespace {

// Lengths up to this many draws are drawn once and kept; longer ones are replayed from the
// stream for every sequence, so memory stays bounded whatever the length.
constexpr std::uint32_t kDrawChunk = 1u << 20;
// Bytes of entries passed on at once, unless one group of eight needs more.
constexpr std::size_t kOutChunk = std::size_t{4} << 20;

// Eight words w[k] (byte r: sequence r at drawn column k) become eight rows of eight
// characters: rows[r][at + k] := byte r of w[k].
void Transpose8(const std::uint64_t* w, char* const* rows, std::size_t at) {
#if defined(__SSE2__)
  const __m128i x0 = _mm_set_epi64x(static_cast<long long>(w[1]), static_cast<long long>(w[0]));
  const __m128i x1 = _mm_set_epi64x(static_cast<long long>(w[3]), static_cast<long long>(w[2]));
  const __m128i x2 = _mm_set_epi64x(static_cast<long long>(w[5]), static_cast<long long>(w[4]));
  const __m128i x3 = _mm_set_epi64x(static_cast<long long>(w[7]), static_cast<long long>(w[6]));
  // Interleave bytes, then pairs, then quads: each step doubles the run of one sequence.
  const __m128i y0 = _mm_unpacklo_epi8(x0, _mm_srli_si128(x0, 8));
  const __m128i y1 = _mm_unpacklo_epi8(x1, _mm_srli_si128(x1, 8));
  const __m128i y2 = _mm_unpacklo_epi8(x2, _mm_srli_si128(x2, 8));
  const __m128i y3 = _mm_unpacklo_epi8(x3, _mm_srli_si128(x3, 8));
  const __m128i z0 = _mm_unpacklo_epi16(y0, y1);
  const __m128i z1 = _mm_unpackhi_epi16(y0, y1);
  const __m128i z2 = _mm_unpacklo_epi16(y2, y3);
  const __m128i z3 = _mm_unpackhi_epi16(y2, y3);
  const __m128i pairs[4] = {_mm_unpacklo_epi32(z0, z2), _mm_unpackhi_epi32(z0, z2), _mm_unpacklo_epi32(z1, z3),
                            _mm_unpackhi_epi32(z1, z3)};
  for (std::size_t p = 0; p < 4; ++p) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(rows[2 * p] + at), pairs[p]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(rows[2 * p + 1] + at), _mm_srli_si128(pairs[p], 8));
  }
#else
  for (std::size_t r = 0; r < 8; ++r) {
    for (std::size_t k = 0; k < 8; ++k) rows[r][at + k] = static_cast<char>(w[k] >> (8 * r));
  }
#endif
}

// The characters of eight sequences at the drawn columns: n of them from rows[r] on for
// sequence r of the group whose words are `tile`.
void GatherGroup(const std::uint64_t* tile, const std::uint32_t* cols, std::uint32_t n, char* const* rows) {
  std::uint32_t j = 0;
  for (; j + 8 <= n; j += 8) {
    std::uint64_t w[8];
    for (std::uint32_t k = 0; k < 8; ++k) w[k] = tile[cols[j + k]];
    Transpose8(w, rows, j);
  }
  for (; j < n; ++j) {
    const std::uint64_t w = tile[cols[j]];
    for (std::size_t r = 0; r < 8; ++r) rows[r][j] = static_cast<char>(w >> (8 * r));
  }
}

}  // namespace

std::string FastaHead(std::string_view name) {
  std::string head;
  head.reserve(name.size() + 3);
  head += '>';
  head += name;
  head += "\r\n";
  return head;
}

TResampler::TResampler(const TSeqSet& set, std::vector<std::string> heads)
    : set_(set), heads_(std::move(heads)), columns_(set.MaxLength()) {
  const auto& seqs = set.Seqs;
  if (seqs.empty() ||
      std::any_of(seqs.begin(), seqs.end(), [this](const TSeq& s) { return s.Seq.size() != columns_; })) {
    throw std::logic_error("resampling needs a padded set without empty sequences");
  }
  if (heads_.empty()) {
    heads_.reserve(seqs.size());
    for (const auto& s : seqs) heads_.push_back(FastaHead(s.Name));
  }
  tiles_.assign((seqs.size() + 7) / 8 * std::size_t{columns_}, 0);
  for (std::size_t i = 0; i < seqs.size(); ++i) {
    std::uint64_t* tile = tiles_.data() + i / 8 * columns_;
    const unsigned shift = 8 * (i % 8);
    const std::string_view seq = seqs[i].Seq;
    for (std::uint32_t c = 0; c < columns_; ++c) {
      tile[c] |= std::uint64_t{static_cast<unsigned char>(seq[c])} << shift;
    }
  }
}

void TResampler::Write(std::uint32_t length, TRandomStream& random, const TChunkSink& sink) const {
  TWriteBehind out(sink, kWriteBehindBytes);
  Write(length, random, out);
  out.Finish();
}

void TResampler::Write(std::uint32_t length, TRandomStream& random, TWriteBehind& out) const {
  if (length <= kDrawChunk) {
    WriteDrawnOnce(length, random, out);
  } else {
    WriteReplayed(length, random, out);
  }
}

void TResampler::WriteDrawnOnce(std::uint32_t length, TRandomStream& random, TWriteBehind& out) const {
  ADWord cols(length);
  for (auto& c : cols) c = random.RandomIndex(columns_);
  // The entries are laid out in a buffer as they are written and the drawn characters
  // gathered into their places, so that the buffer is passed on without being copied again.
  // A buffer holds at least one group of eight.
  const std::size_t count = set_.Seqs.size();
  auto groupBytes = [&](std::size_t first) {
    std::size_t bytes = 0;
    for (std::size_t i = first; i < std::min(count, first + 8); ++i) bytes += heads_[i].size() + length + 2;
    return bytes;
  };
  std::size_t capacity = kOutChunk;
  for (std::size_t first = 0; first < count; first += 8) capacity = std::max(capacity, groupBytes(first));
  // Where the rows past the last sequence go: their characters are not written anywhere.
  const auto spare = std::make_unique_for_overwrite<char[]>(length);
  // Only grown, never cleared: a buffer taken back holds nearly as much as it will, so that
  // sizing it up fills few bytes.
  std::string buffer = out.Take();
  buffer.resize(capacity);
  std::size_t used = 0;
  for (std::size_t first = 0; first < count; first += 8) {
    if (used + groupBytes(first) > capacity) {
      buffer.resize(used);
      out.Put(std::move(buffer));
      buffer = out.Take();
      buffer.resize(capacity);
      used = 0;
    }
    char* rows[8];
    for (std::size_t r = 0; r < 8; ++r) {
      if (first + r >= count) {
        rows[r] = spare.get();
        continue;
      }
      const std::string& head = heads_[first + r];
      char* at = std::copy(head.begin(), head.end(), buffer.data() + used);
      rows[r] = at;
      at[length] = '\r';
      at[length + 1] = '\n';
      used = static_cast<std::size_t>(at + length + 2 - buffer.data());
    }
    GatherGroup(tiles_.data() + first / 8 * columns_, cols.data(), length, rows);
  }
  buffer.resize(used);
  out.Put(std::move(buffer));
}

void TResampler::WriteReplayed(std::uint32_t length, TRandomStream& random, TWriteBehind& out) const {
  ADWord cols(kDrawChunk);
  const TRandomStream start = random;
  for (std::size_t i = 0; i < set_.Seqs.size(); ++i) {
    const std::string_view seq = set_.Seqs[i].Seq;
    std::string buffer = out.Take();
    buffer.assign(heads_[i]);
    TRandomStream stream = start;
    for (std::uint32_t done = 0; done < length;) {
      const std::uint32_t n = std::min(kDrawChunk, length - done);
      for (std::uint32_t j = 0; j < n; ++j) cols[j] = stream.RandomIndex(columns_);
      const std::size_t at = buffer.size();
      buffer.resize(at + n);
      for (std::uint32_t j = 0; j < n; ++j) buffer[at + j] = seq[cols[j]];
      done += n;
      if (done < length && buffer.size() >= kOutChunk) {
        out.Put(std::move(buffer));
        buffer = out.Take();
        buffer.clear();
      }
    }
    buffer.append("\r\n");
    out.Put(std::move(buffer));
    random = stream;
  }
}

void ResampleColumns(const TSeqSet& set, std::uint32_t length, TRandomStream& random, Ttf& buffer) {
  std::string bytes;
  TResampler(set).Write(length, random, [&bytes](std::string_view piece) { bytes.append(piece); });
  // The entries are filled from index 0, which is why the buffer has to come in empty.
  buffer.AddLines(static_cast<std::int32_t>(set.Seqs.size()));
  std::size_t at = 0;
  for (std::size_t i = 0; i < set.Seqs.size(); ++i) {
    // The entry leaves out the closing CR LF, which the step below jumps over: a name of 2
    // characters and length 5 give an entry of 10 bytes and a step of 12.
    const std::size_t size = 1 + set.Seqs[i].Name.size() + 2 + length;
    buffer.Lines[i] = bytes.substr(at, size);
    at += size + 2;
  }
}

}  // namespace tindra
