#include "MismatchReport.h"

#include <algorithm>
#include <vector>

#include "Parallel.h"

namespace skelby {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kCellBytes = 12;  // a TAB and "d.ddddddddd"

void AppendPair(float withGaps, float withoutGaps, TFloatTexts& texts, std::string& out) {
  out += '\t';
  texts.Put(withGaps, out);
  out += '\t';
  texts.Put(withoutGaps, out);
}

}  // namespace

void FormatScanHead(const TScanBlock& block, TSeqType type, const TSeqSet& set, std::string& out) {
  const bool averages = set.Count >= 3;
  out += type == TSeqType::Nucleotide ? "DNA" : "Protein";
  out += ". Windows= " + IntStr(block.WindowLength) + " SeqLength= " + IntStr(block.SequenceLength) + ".";
  out += kLineEnd;
  for (const TPairScan& pair : block.Pairs) {
    const std::string label = std::string(set.Seqs[pair.First].Name) + "/" + std::string(set.Seqs[pair.Second].Name);
    out += "\t" + label + "\t" + label;
  }
  if (averages) out += "\tAvg\tAvg";
  out += kLineEnd;
  out += "StartPos";
  for (std::size_t i = 0; i < block.Pairs.size() + (averages ? 1 : 0); ++i) out += "\tS+Gaps\tS-Gaps";
  out += kLineEnd;
}

void FormatScanRows(const TScanBlock& block, std::uint32_t step, std::uint32_t firstRow, std::uint32_t rowCount,
                    TFloatTexts& texts, std::string& out) {
  const bool averages = !block.AvgWithGaps.empty();
  for (std::uint32_t r = firstRow; r < firstRow + rowCount; ++r) {
    const std::uint32_t window = block.FirstWindow + r;
    out += std::to_string(std::uint64_t{window} * step + 1);
    if (window + 1 == block.WindowCount && block.PadCount > 0) out += "*[" + IntStr(block.PadCount) + "]";
    for (const TPairScan& pair : block.Pairs) AppendPair(pair.WithGaps[r], pair.WithoutGaps[r], texts, out);
    if (averages) AppendPair(block.AvgWithGaps[r], block.AvgWithoutGaps[r], texts, out);
    out += kLineEnd;
  }
}

void BuildMismatchReport(const TSeqSet& set, std::uint32_t step, const ADWord& lengths, TSeqType type,
                         const TReportOptions& options, const TChunkSink& sink) {
  const unsigned threads = ThreadCount(options.Threads);
  const TScoreTable table(set, type);
  const std::size_t pairs = std::size_t{set.Count} * (set.Count - 1) / 2;
  const std::size_t cells = 2 * (pairs + (set.Count >= 3 ? 1 : 0));
  const std::size_t rowText = cells * kCellBytes + 32;
  // The budget holds the values of a run of windows; their text is made a part at a time,
  // in an eighth of it, and passed on before the next part.
  auto rowsIn = [](std::size_t bytes, std::size_t perRow) {
    return static_cast<std::uint32_t>(std::clamp<std::size_t>(bytes / perRow, 1, 1u << 30));
  };
  const std::uint32_t rowsPerRun = rowsIn(options.MemoryBudget, cells * sizeof(float));
  const std::uint32_t rowsPerText = rowsIn(options.MemoryBudget / 8, rowText);

  std::vector<TWindowPlan> plans;
  double work = 0;
  for (std::uint32_t length : lengths) {
    plans.push_back(PlanWindows(table.SeqLength(), step, length));
    work += plans.back().Count;
  }
  double done = 0;

  std::vector<TFloatTexts> texts(threads);
  TScanners scanners(threads);
  // Each piece on cache lines of its own: threads append to them side by side.
  struct alignas(64) TPiece {
    std::string Text;
  };
  std::vector<TPiece> pieces;
  TScanBlock block;
  for (const TWindowPlan& plan : plans) {
    for (std::uint32_t first = 0; first < plan.Count; first += std::min(rowsPerRun, plan.Count - first)) {
      const std::uint32_t count = std::min(rowsPerRun, plan.Count - first);
      AnalyseWindowRange(table, plan, first, count, scanners, block);
      if (options.Observe) options.Observe(block);
      if (first == 0) {
        std::string head;
        FormatScanHead(block, type, set, head);
        sink(head);
      }
      // Rows are formatted in pieces side by side, then passed on in order.
      for (std::uint32_t from = 0; from < count; from += std::min(rowsPerText, count - from)) {
        const std::uint32_t rows = std::min(rowsPerText, count - from);
        const std::uint32_t perPiece = std::max<std::uint32_t>(1, rows / (2 * threads));
        pieces.resize((rows + perPiece - 1) / perPiece);
        ParallelFor(threads, rows, perPiece, [&](std::size_t begin, std::size_t end, unsigned worker) {
          std::string& piece = pieces[begin / perPiece].Text;
          piece.clear();
          piece.reserve((end - begin) * rowText);
          FormatScanRows(block, step, from + static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin),
                         texts[worker], piece);
        });
        for (const TPiece& piece : pieces) sink(piece.Text);
        done += rows;
        if (options.Progress) options.Progress(done / work);
      }
    }
  }
}

}  // namespace skelby
