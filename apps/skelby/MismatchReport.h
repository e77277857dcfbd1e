#pragma once
// The mismatch report: per window length a title line, a label line, a column title line and
// one row per window, cells separated by TAB, every line ended by CR LF. It is produced a run
// of windows at a time, so that its size never bounds what fits in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "FloatText.h"
#include "MismatchEngine.h"
#include "ktSeq/ktSeq.h"
#include "ktio/ktfile.h"

namespace skelby {

// The three lines that open a block.
void FormatScanHead(const TScanBlock& block, TSeqType type, const TSeqSet& set, std::string& out);

// Rows firstRow .. firstRow + rowCount - 1 of the windows that `block` holds.
void FormatScanRows(const TScanBlock& block, std::uint32_t step, std::uint32_t firstRow, std::uint32_t rowCount,
                    TFloatTexts& texts, std::string& out);

struct TReportOptions {
  unsigned Threads = 0;  // 0: one per core
  // Bytes of values held at once, and an eighth of it for their text: the runs of windows
  // are sized by it.
  std::size_t MemoryBudget = std::size_t{32} << 20;
  // Called as the rows are passed on with the part of the work done (0 to 1).
  std::function<void(double)> Progress;
  // Called with each run of windows as it is computed.
  std::function<void(const TScanBlock&)> Observe;
};

// The whole report, one block per window length in the order given, passed to `sink` piece
// by piece. Needs a set of at least two sequences of one length, step >= 1 and every length
// from 1 to that length.
void BuildMismatchReport(const TSeqSet& set, std::uint32_t step, const ADWord& lengths, TSeqType type,
                         const TReportOptions& options, const TChunkSink& sink);

}  // namespace skelby
