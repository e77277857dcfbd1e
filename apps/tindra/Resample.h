#pragma once
// Column resampling: draws alignment columns at random, with replacement, and gives every
// sequence its own characters at the drawn columns, under its own name and in its own place.

#include <cstdint>
#include <string>
#include <vector>

#include "ktSeq/ktSeq.h"
#include "ktio/OutputFile.h"
#include "ktio/WriteBehind.h"
#include "kttf/kttf.h"

namespace tindra {

// Tindra's generator. One stream serves a whole program run; it is never reseeded.
struct TRandomStream {
  std::uint32_t RandomState = 0;

  // A number in 0 .. n - 1: the upper 32 bits of the advanced state times n. The state moves
  // first, so the first draw from state 0 is 0 whatever n is.
  std::uint32_t RandomIndex(std::uint32_t n) {
    RandomState = RandomState * 134775813u + 1u;
    return static_cast<std::uint32_t>((std::uint64_t{RandomState} * n) >> 32);
  }

  // Moves the state on as `steps` calls of RandomIndex would, without making them.
  void Skip(std::uint64_t steps);
};

// Why a loaded and padded set cannot be resampled (the draws need at least one sequence and
// a character at every column in each), or an empty text when it can. `fileName` is where
// the set was read from.
std::string ResampleRefusal(const TSeqSet& set, const std::string& fileName);

// Bytes of replicates that may wait to be written while the next are drawn.
inline constexpr std::size_t kWriteBehindBytes = std::size_t{16} << 20;

// ">" + name + CR LF: the line a FASTA record starts with.
std::string FastaHead(std::string_view name);

// A set made ready for any number of resamplings. The set must be padded, pass
// ResampleRefusal and outlive the resampler.
class TResampler {
 public:
  // heads: what each sequence's line of drawn characters follows, one per sequence; empty:
  // the FASTA header ">" + Name + CR LF.
  explicit TResampler(const TSeqSet& set, std::vector<std::string> heads = {});

  // Draws `length` columns and writes, for every sequence in order, its head, its characters
  // at the drawn columns and CR LF. One draw serves all sequences, so the stream advances by
  // exactly `length` steps.
  void Write(std::uint32_t length, TRandomStream& random, const TChunkSink& sink) const;
  // The same bytes, written by `out`'s thread while the next are drawn.
  void Write(std::uint32_t length, TRandomStream& random, TWriteBehind& out) const;

 private:
  void WriteDrawnOnce(std::uint32_t length, TRandomStream& random, TWriteBehind& out) const;
  void WriteReplayed(std::uint32_t length, TRandomStream& random, TWriteBehind& out) const;

  const TSeqSet& set_;
  std::vector<std::string> heads_;
  std::uint32_t columns_;
  // The sequences in groups of eight, one word per column: byte r of word g * columns_ + c is
  // character c + 1 of sequence 8 g + r (0 past the last sequence). One draw then moves the
  // characters of eight sequences at once.
  std::vector<std::uint64_t> tiles_;
};

// The same draws as entries of the empty `buffer`, one per sequence: ">" + Name + CR LF + the
// drawn characters. Saving the buffer gives the bytes TResampler::Write gives.
void ResampleColumns(const TSeqSet& set, std::uint32_t length, TRandomStream& random, Ttf& buffer);

}  // namespace tindra
