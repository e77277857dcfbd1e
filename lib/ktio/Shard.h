#pragma once
// One of N near-equal pieces of a job, each run on its own (on another machine, as another
// job): the N outputs joined in order are the output of the whole job.

#include <cstdint>

struct TShard {
  std::uint32_t Index = 1;  // from 1 to Count
  std::uint32_t Count = 1;

  bool Whole() const { return Count == 1; }
  // The piece of 0 .. total - 1 this shard takes is Begin(total) .. End(total) - 1; the next
  // shard begins where this one ends, the last ends at total. Pieces differ by at most one.
  std::uint64_t Begin(std::uint64_t total) const { return Cut(Index - 1, total); }
  std::uint64_t End(std::uint64_t total) const { return Cut(Index, total); }

 private:
  // floor(k * total / Count) without overflow: the remainder part stays below Count^2 < 2^64.
  std::uint64_t Cut(std::uint64_t k, std::uint64_t total) const {
    return total / Count * k + total % Count * k / Count;
  }
};
