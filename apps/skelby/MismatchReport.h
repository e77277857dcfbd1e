#pragma once
// The mismatch report: per window length a title line, a label line, a column title line and
// one row per window, cells separated by TAB, every line ended by CR LF. It is computed a tile
// of windows and pairs at a time and written a part of a line at a time, so that neither the
// number of windows nor that of sequences bounds what fits in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "FloatText.h"
#include "MismatchEngine.h"
#include "ktSeq/ktSeq.h"
#include "ktio/OutputFile.h"
#include "ktio/Shard.h"

namespace skelby {

struct TReportOptions {
  unsigned Threads = 0;  // 0: one per core; never more than the cores
  // Only this shard's rows, with the lines that open each block starting among them.
  TShard Shard;
  // Bytes of values held at once, a quarter of it for their text in the making and half of it
  // for text waiting to be written: the tiles are sized by it. On several threads, where a
  // thread's band of rows is computed and written by that thread, the text of one band on
  // every thread takes about this much, and their values and the text waiting to be written
  // about twice as much again.
  std::size_t MemoryBudget = std::size_t{32} << 20;
  // Called as the rows are made with the part of the work done (0 to 1), one call at a time,
  // from any of the threads.
  std::function<void(double)> Progress;
  // Called with each tile as it is computed, in report order: the tiles are then shared by the
  // threads, never bands of one thread.
  std::function<void(const TWindowPlan&, const TScanTile&)> Observe;
};

// The report, one block per window length in the order given, passed to `sink` piece by piece:
// all of it, or the shard's piece of its rows, the rows cut into pieces of near-equal work.
// Needs a set of at least two sequences of one length, step >= 1 and every length from 1 to
// that length.
void BuildMismatchReport(const TSeqSet& set, std::uint32_t step, const ADWord& lengths, TSeqType type,
                         const TReportOptions& options, const TChunkSink& sink);

}  // namespace skelby
