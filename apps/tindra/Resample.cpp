#include "Resample.h"

#include <algorithm>
#include <stdexcept>

namespace tindra {

void TRandomStream::Skip(std::uint64_t steps) {
  // Square-and-multiply over the affine step x -> a x + c: after the loop the state is
  // accMul * state + accAdd with the step applied `steps` times.
  std::uint32_t mul = 134775813u;
  std::uint32_t add = 1u;
  std::uint32_t accMul = 1u;
  std::uint32_t accAdd = 0u;
  for (; steps != 0; steps >>= 1) {
    if (steps & 1u) {
      accMul *= mul;
      accAdd = accAdd * mul + add;
    }
    add = (mul + 1u) * add;
    mul *= mul;
  }
  RandomState = accMul * RandomState + accAdd;
}

std::string ResampleRefusal(const TSeqSet& set, const std::string& fileName) {
  if (set.Seqs.empty()) return "No sequence could be read from " + fileName;
  for (std::size_t i = 0; i < set.Seqs.size(); ++i) {
    if (set.Seqs[i].Seq.empty()) {
      return "Sequence " + IntStr(static_cast<std::uint32_t>(i + 1)) + " (" + set.Seqs[i].Name + ") in " + fileName +
             " is empty";
    }
  }
  return {};
}

namespace {

// Draws are made in chunks so that memory stays bounded whatever the length. When all draws
// fit in one chunk they are made once and serve every sequence; otherwise each sequence
// replays the stream from the same start, which gives the same columns.
constexpr std::uint32_t kDrawChunk = 1u << 20;

// begin(i), then piece(i, chars) for the drawn characters of sequence i in order, then end(i),
// for every sequence in set order.
template <typename Begin, typename Piece, typename End>
void Resample(const TSeqSet& set, std::uint32_t length, TRandomStream& random, Begin begin, Piece piece, End end) {
  const std::uint32_t columns = set.MaxLength();
  if (set.Seqs.empty() || std::any_of(set.Seqs.begin(), set.Seqs.end(),
                                      [columns](const TSeq& s) { return s.Seq.size() != columns; })) {
    throw std::logic_error("resampling needs a padded set without empty sequences");
  }
  const std::uint32_t chunk = std::min(length, kDrawChunk);
  const bool drawOnce = length <= kDrawChunk;
  ADWord drawn(chunk);
  std::string chars(chunk, '\0');
  const TRandomStream start = random;
  for (std::uint32_t i = 0; i < set.Seqs.size(); ++i) {
    begin(i);
    TRandomStream stream = start;
    const char* seq = set.Seqs[i].Seq.data();
    for (std::uint32_t done = 0; done < length;) {
      const std::uint32_t n = std::min(chunk, length - done);
      if (i == 0 || !drawOnce) {
        for (std::uint32_t j = 0; j < n; ++j) drawn[j] = stream.RandomIndex(columns);
      }
      for (std::uint32_t j = 0; j < n; ++j) chars[j] = seq[drawn[j]];
      piece(i, std::string_view(chars.data(), n));
      done += n;
    }
    if (i == 0) random = stream;
    end(i);
  }
}

}  // namespace

void WriteResampled(const TSeqSet& set, std::uint32_t length, TRandomStream& random, const TChunkSink& sink) {
  Resample(
      set, length, random,
      [&](std::uint32_t i) {
        sink(">");
        sink(set.Seqs[i].Name);
        sink("\r\n");
      },
      [&](std::uint32_t, std::string_view chars) { sink(chars); }, [&](std::uint32_t) { sink("\r\n"); });
}

void ResampleColumns(const TSeqSet& set, std::uint32_t length, TRandomStream& random, Ttf& buffer) {
  buffer.AddLines(static_cast<std::int32_t>(set.Seqs.size()));
  Resample(
      set, length, random,
      [&](std::uint32_t i) {
        std::string& entry = buffer.Lines[i];
        entry.reserve(set.Seqs[i].Name.size() + 3 + length);
        entry.append(">").append(set.Seqs[i].Name).append("\r\n");
      },
      [&](std::uint32_t i, std::string_view chars) { buffer.Lines[i].append(chars); }, [](std::uint32_t) {});
}

}  // namespace tindra
