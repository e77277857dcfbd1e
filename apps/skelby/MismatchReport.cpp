#include "MismatchReport.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "HugePages.h"
#include "Parallel.h"
#include "ktio/WriteBehind.h"

namespace skelby {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kCellBytes = 12;  // a TAB and "d.ddddddddd"
constexpr std::size_t kRowStartBytes = 32;

void AppendPair(float withGaps, float withoutGaps, TFloatTexts& texts, TTextOut& out) {
  texts.PutCell(withGaps, out);
  texts.PutCell(withoutGaps, out);
}

// What one thread keeps from piece to piece of the text.
struct alignas(64) TTextWorker {
  TFloatTexts Texts;
  AHugeSingle Values;  // of the piece in hand, in row order
  // Where the thread computes the values of its own band of rows.
  TScanners Scanner = TScanners(1);
  TScanTile Tile;
};

// Text passed on in order, made in pieces side by side on the threads and written by a thread
// of its own while the next pieces and tiles are computed. Each thread takes the next piece as
// soon as it is done with one, so no thread waits on the others except to keep the pieces made
// but not yet passed on within a window of them.
class TTextStream {
 public:
  // About `makingBytes` of text in the making (up to twice that in pieces of whole units),
  // `behindBytes` waiting to be written.
  TTextStream(unsigned threads, std::size_t makingBytes, std::size_t behindBytes, const TChunkSink& sink)
      : threads_(threads),
        pieceBytes_(std::max<std::size_t>(makingBytes / (2 * threads), 1)),
        out_(sink, behindBytes),
        workers_(threads),
        slots_(threads + 1) {}

  void Write(std::string_view text) {
    THugeText piece = out_.Take();
    piece.assign(text);
    out_.Put(std::move(piece));
  }

  // The text of items 0 .. count - 1, of about bytesPerItem each, made by
  // format(begin, end, worker, out), or format(begin, end, out), for a range of them: pieces
  // of whole runs of `unit` items where such a run takes no more than twice a piece's room.
  template <typename F>
  void Write(std::uint64_t count, std::size_t bytesPerItem, std::uint64_t unit, F&& format) {
    std::uint64_t perPiece = std::max<std::uint64_t>(1, pieceBytes_ / bytesPerItem);
    if (unit * bytesPerItem <= 2 * pieceBytes_)
      perPiece = std::max<std::uint64_t>(1, (perPiece + unit / 2) / unit) * unit;
    WritePieces(count, perPiece, bytesPerItem, format);
  }

  // The text of items 0 .. count - 1 in pieces of perPiece items, about bytesPerItem each.
  template <typename F>
  void WritePieces(std::uint64_t count, std::uint64_t perPiece, std::size_t bytesPerItem, F&& format) {
    const std::uint64_t pieces = (count + perPiece - 1) / perPiece;
    next_ = 0;
    passed_ = 0;
    stopped_ = false;
    ParallelFor(threads_, threads_, 1, [&](std::size_t, std::size_t, unsigned worker) {
      try {
        for (std::uint64_t piece; (piece = next_.fetch_add(1)) < pieces;) {
          CancelPoint();
          if (!WaitForSlot(piece)) return;
          const std::uint64_t from = piece * perPiece;
          const std::uint64_t to = std::min(count, from + perPiece);
          THugeText text = out_.Take();
          // Room for the whole piece at once: a buffer grown step by step is moved each time,
          // and new memory costs page faults. As much as the piece's items take: a short text
          // in room made for a long one would cost the time of making that room.
          ReserveOnHugePages(text, (to - from) * bytesPerItem);
          TTextOut out(text);
          // Text made without a thread's tables (the lines that open a block) leaves them to be
          // made where they are used, side by side with the others.
          if constexpr (std::is_invocable_v<F&, std::uint64_t, std::uint64_t, TTextOut&>) {
            format(from, to, out);
          } else {
            format(from, to, Worker(worker), out);
          }
          out.End();
          Pass(piece, std::move(text));
        }
      } catch (...) {
        // The pieces after this one would wait for it for ever.
        const std::lock_guard<std::mutex> lock(lock_);
        stopped_ = true;
        turn_.notify_all();
        throw;
      }
    });
  }

  // Waits until all of the text is written.
  void Finish() { out_.Finish(); }

 private:
  // Each slot on cache lines of its own: threads fill them side by side.
  struct alignas(64) TSlot {
    THugeText Text;
    bool Made = false;
  };

  TTextWorker& Worker(unsigned worker) {
    if (!workers_[worker]) workers_[worker] = std::make_unique<TTextWorker>();
    return *workers_[worker];
  }

  // Waits until the piece as many slots before this one has been passed on; false once
  // another thread has failed.
  bool WaitForSlot(std::uint64_t piece) {
    std::unique_lock<std::mutex> lock(lock_);
    turn_.wait(lock, [&] { return stopped_ || piece < passed_ + slots_.size(); });
    return !stopped_;
  }

  // Passes the piece on once those before it are, with every one after it that is made by then.
  void Pass(std::uint64_t piece, THugeText text) {
    const std::lock_guard<std::mutex> lock(lock_);
    TSlot& slot = slots_[piece % slots_.size()];
    slot.Text = std::move(text);
    slot.Made = true;
    bool passed = false;
    for (TSlot* first; (first = &slots_[passed_ % slots_.size()])->Made; ++passed_, passed = true) {
      out_.Put(std::move(first->Text));
      first->Made = false;
    }
    if (passed) turn_.notify_all();
  }

  unsigned threads_;
  std::size_t pieceBytes_;
  TWriteBehindOf<THugeText> out_;
  // Made by the thread that uses it, on its first piece: the threads then fill their tables of
  // texts side by side, and each in memory that it touched first.
  std::vector<std::unique_ptr<TTextWorker>> workers_;
  std::atomic<std::uint64_t> next_{0};  // the next piece to make
  std::mutex lock_;
  std::condition_variable turn_;  // a piece passed on, or the work stopped
  std::uint64_t passed_ = 0;      // the pieces passed on
  bool stopped_ = false;
  // Piece k in slot k % size while made and not passed on: one more than the threads, so that
  // each has the next piece in hand while the first waits to be passed on, and bands of rows,
  // each the text of many rows, are not held many times over.
  std::vector<TSlot> slots_;
};

// The three lines that open a block.
void WriteHead(const TWindowPlan& plan, TSeqType type, const TSeqSet& set, TTextStream& text) {
  const std::uint64_t pairs = PairCount(set.Count);
  const bool averages = set.Count >= 3;
  text.Write(std::string(type == TSeqType::Nucleotide ? "DNA" : "Protein") + ". Windows= " + IntStr(plan.Length) +
             " SeqLength= " + IntStr(plan.SeqLength) + "." + std::string(kLineEnd));
  std::size_t longestName = 0;
  for (std::uint32_t i = 0; i < set.Count; ++i) longestName = std::max(longestName, set.Seqs[i].Name.size());
  text.Write(pairs, 4 * longestName + 4, 1, [&set](std::uint64_t begin, std::uint64_t end, TTextOut& out) {
    TPair pair = PairAt(begin);
    for (std::uint64_t p = begin; p < end; ++p, NextPair(pair)) {
      for (int twice = 0; twice < 2; ++twice) {
        out.Append('\t');
        out.Append(set.Seqs[pair.First].Name);
        out.Append('/');
        out.Append(set.Seqs[pair.Second].Name);
      }
    }
  });
  text.Write(std::string(averages ? "\tAvg\tAvg" : "") + std::string(kLineEnd) + "StartPos");
  constexpr std::string_view kTitles = "\tS+Gaps\tS-Gaps";
  text.Write(pairs + (averages ? 1 : 0), kTitles.size(), 1,
             [&kTitles](std::uint64_t begin, std::uint64_t end, TTextOut& out) {
               for (std::uint64_t p = begin; p < end; ++p) out.Append(kTitles);
             });
  text.Write(kLineEnd);
}

// Sixteen values to a cache line: pieces of whole runs of 16 rows read whole lines of a tile,
// nearly all of them read by one thread only.
constexpr std::uint64_t kRowsPerPiece = 16;

// The cells of a tile, row by row; item k is pair k % Pairs of window k / Pairs of the tile.
// A row starts with its window's start where the tile holds the first pair and ends where it
// holds the last. The piece that holds a row's last pair of the tile adds the row to its
// averages, from the values it has copied and, for pairs of another piece, from the tile.
void FormatRows(const TWindowPlan& plan, TScanTile& tile, std::uint64_t begin, std::uint64_t end, TTextWorker& worker,
                TTextOut& out) {
  const std::uint64_t perRow = tile.Pairs;
  // The pairs of row r that the piece holds.
  auto from = [&](std::uint64_t r) { return std::max(begin, r * perRow) - r * perRow; };
  auto to = [&](std::uint64_t r) { return std::min(end, (r + 1) * perRow) - r * perRow; };
  const std::uint64_t firstRow = begin / perRow;
  const std::uint64_t endRow = (end - 1) / perRow + 1;
  // The tile holds a pair's windows side by side and the rows run across the pairs, so
  // the piece's values are first copied in row order, a few rows at a time: then each
  // value read takes one step along a line instead of a line and a page of its own.
  constexpr std::uint64_t kRowsAtOnce = 64;
  AHugeSingle& values = worker.Values;
  ReserveOnHugePages(values, 2 * (end - begin));
  values.resize(2 * (end - begin));
  for (std::uint64_t r0 = firstRow; r0 < endRow;) {
    std::uint64_t r1 = r0 + 1;
    if (from(r0) == 0 && to(r0) == perRow) {
      while (r1 < endRow && r1 - r0 < kRowsAtOnce && to(r1) == perRow) ++r1;
    }
    for (std::uint64_t p = from(r0); p < to(r0); ++p) {
      const float* pair = tile.Values.data() + p * tile.Stride;
      for (std::uint64_t r = r0; r < r1; ++r) {
        const std::uint64_t k = r * perRow + p - begin;
        values[2 * k] = pair[r];
        values[2 * k + 1] = pair[tile.Half() + r];
      }
    }
    r0 = r1;
  }
  const float* at = values.data();
  for (std::uint64_t r = firstRow; r < endRow; ++r) {
    const auto row = static_cast<std::uint32_t>(r);
    const std::uint32_t window = tile.FirstWindow + row;
    if (tile.FirstPair + from(r) == 0) {
      out.Append(std::to_string(plan.Start(window) + 1));
      if (window + 1 == plan.Count && plan.PadCount > 0) out.Append("*[" + IntStr(plan.PadCount) + "]");
    }
    const float* const rowValues = at;
    worker.Texts.PutCells(at, 2 * (to(r) - from(r)), out);
    at += 2 * (to(r) - from(r));
    if (to(r) == perRow) {
      AddToAverages(tile, row, [&](std::uint64_t p) {
        if (p < from(r)) return std::pair(tile.WithGapsAt(p, row), tile.WithoutGapsAt(p, row));
        const float* pair = rowValues + 2 * (p - from(r));
        return std::pair(pair[0], pair[1]);
      });
    }
    if (tile.FirstPair + to(r) == tile.AllPairs) {
      if (tile.HasAverages()) AppendPair(tile.AvgWithGaps[row], tile.AvgWithoutGaps[row], worker.Texts, out);
      out.Append(kLineEnd);
    }
  }
}

// What an item of a tile's rows takes as text, its share of the row's start and end included.
std::size_t BytesPerItem(std::uint64_t perRow) {
  return 2 * kCellBytes + (kRowStartBytes + 2 * kCellBytes + static_cast<std::size_t>(perRow) - 1) / perRow;
}

void WriteRows(const TWindowPlan& plan, TScanTile& tile, TTextStream& text) {
  text.Write(std::uint64_t{tile.Windows} * tile.Pairs, BytesPerItem(tile.Pairs), kRowsPerPiece * tile.Pairs,
             [&](std::uint64_t begin, std::uint64_t end, TTextWorker& worker, TTextOut& out) {
               FormatRows(plan, tile, begin, end, worker, out);
             });
}

// Rows [First, End) of a block.
struct TRows {
  std::uint32_t First = 0;
  std::uint32_t End = 0;
};

// Rows of a block, all pairs, in bands of bandRows rows, each computed and written by one
// thread in a tile of its own; done(values) is called as each band is made.
template <typename F>
void WriteBands(const TScoreTable& table, const TWindowPlan& plan, TRows rows, std::uint64_t bandRows,
                TTextStream& text, F&& done) {
  const std::uint64_t pairs = PairCount(table.SeqCount());
  text.WritePieces(std::uint64_t{rows.End - rows.First} * pairs, bandRows * pairs, BytesPerItem(pairs),
                   [&](std::uint64_t begin, std::uint64_t end, TTextWorker& worker, TTextOut& out) {
                     const auto first = rows.First + static_cast<std::uint32_t>(begin / pairs);
                     ScanTile(table, plan, first, static_cast<std::uint32_t>((end - begin) / pairs), 0, pairs,
                              worker.Scanner, worker.Tile);
                     FormatRows(plan, worker.Tile, 0, end - begin, worker, out);
                     done(end - begin);
                   });
}

// What a row costs in every pair, in positions prepared: its two values to text (about 8), the
// min(Step, Length) positions the window moves on by, and, in a window holding a score that is
// not a whole number of quarters, the rest of the window added position by position, some 32
// of them to a prepared one (measured on realistic alignments).
std::uint64_t RowCost(const TWindowPlan& plan) { return 8 + std::min(plan.Step, plan.Length) + plan.Length / 32; }

// The rows of each block that the shard takes: all rows of all blocks in report order, cut
// into pieces of near-equal cost. A row belongs to the shard in whose piece its cost begins.
std::vector<TRows> ShardRows(const std::vector<TWindowPlan>& plans, const TShard& shard) {
  std::vector<std::uint64_t> costs;
  std::uint64_t total = 0;
  for (const TWindowPlan& plan : plans) {
    costs.push_back(RowCost(plan));
    total += plan.Count * costs.back();
  }
  const std::uint64_t begin = shard.Begin(total);
  const std::uint64_t end = shard.End(total);
  // The first row of the block at `offset` whose cost begins at or after `at`.
  auto rowAt = [](std::uint64_t at, std::uint64_t offset, std::uint64_t cost, std::uint32_t count) {
    if (at <= offset) return std::uint32_t{0};
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, (at - offset + cost - 1) / cost));
  };
  std::vector<TRows> rows;
  std::uint64_t offset = 0;
  for (std::size_t b = 0; b < plans.size(); ++b) {
    rows.push_back({rowAt(begin, offset, costs[b], plans[b].Count), rowAt(end, offset, costs[b], plans[b].Count)});
    offset += plans[b].Count * costs[b];
  }
  return rows;
}

}  // namespace

void BuildMismatchReport(const TSeqSet& set, std::uint32_t step, const ADWord& lengths, TSeqType type,
                         const TReportOptions& options, const TChunkSink& sink) {
  const unsigned threads = ThreadCount(options.Threads);
  const TScoreTable table(set, type, threads);
  const std::uint64_t pairs = PairCount(set.Count);
  // A tile holds all pairs of as many windows as the budget holds values for; where one
  // window of all pairs is more than that, runs of pairs of one window.
  constexpr std::size_t kValueBytes = 2 * sizeof(float);
  const std::uint64_t pairsPerTile = std::clamp<std::uint64_t>(options.MemoryBudget / kValueBytes, 1, pairs);
  const auto windowsPerTile = static_cast<std::uint32_t>(
      pairsPerTile < pairs ? 1 : std::clamp<std::uint64_t>(options.MemoryBudget / (pairs * kValueBytes), 1, 1u << 30));

  std::vector<TWindowPlan> plans;
  for (std::uint32_t length : lengths) plans.push_back(PlanWindows(table.SeqLength(), step, length));
  const std::vector<TRows> shardRows = ShardRows(plans, options.Shard);
  std::uint64_t work = 0;
  for (const TRows& rows : shardRows) work += (rows.End - rows.First) * pairs;
  std::uint64_t done = 0;

  // On several threads each thread computes the values of bands of rows, all pairs, and writes
  // them itself, so that they are read on the core that computed them: shared out by pairs and
  // written by rows, nearly every value was read on another core. A band is as long as lets the
  // text of one band on every thread fit the budget, and at most an eighth of it: longer bands
  // prepare hardly fewer positions (each a window's length beyond its rows), and the fresh pages
  // of their text cost more than that saves. Bands are whole runs of the windows scanned side by
  // side. A chart takes the tiles in report order, so it is given the shared ones.
  constexpr unsigned kLeastBandShares = 8;
  const std::uint64_t bandRows =
      threads > 1 && pairsPerTile == pairs && !options.Observe
          ? options.MemoryBudget / (std::uint64_t{std::max(threads, kLeastBandShares)} * pairs * 2 * kCellBytes) /
                kWindowsSideBySide * kWindowsSideBySide
          : 0;
  std::mutex progressLock;

  // The text waiting to be written covers the time the next tile takes to compute.
  TTextStream text(threads, options.MemoryBudget / 4, options.MemoryBudget / 2, sink);
  TScanners scanners(threads);
  TScanTile tile;
  for (std::size_t b = 0; b < plans.size(); ++b) {
    const TWindowPlan& plan = plans[b];
    const TRows rows = shardRows[b];
    if (rows.First == 0 && rows.End > 0) WriteHead(plan, type, set, text);
    if (bandRows > 0) {
      WriteBands(table, plan, rows, bandRows, text, [&](std::uint64_t values) {
        const std::lock_guard<std::mutex> lock(progressLock);
        done += values;
        if (options.Progress) options.Progress(static_cast<double>(done) / static_cast<double>(work));
      });
      continue;
    }
    for (std::uint32_t first = rows.First; first < rows.End; first += std::min(windowsPerTile, rows.End - first)) {
      const std::uint32_t windows = std::min(windowsPerTile, rows.End - first);
      for (std::uint64_t firstPair = 0; firstPair < pairs; firstPair += pairsPerTile) {
        ScanTile(table, plan, first, windows, firstPair, std::min(pairsPerTile, pairs - firstPair), scanners, tile);
        WriteRows(plan, tile, text);
        if (options.Observe) options.Observe(plan, tile);
        done += windows * tile.Pairs;
        if (options.Progress) options.Progress(static_cast<double>(done) / static_cast<double>(work));
      }
    }
  }
  text.Finish();
}

}  // namespace skelby
