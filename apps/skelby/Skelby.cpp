/*
 * Checks what the user typed, loads the alignment and drives the report, matrix and chart
 * builders, showing messages through host_. Work and Matrix go from the cheapest check to the
 * dearest: the file name and typed numbers first, then the loaded sequences, and only then the
 * computation. A failed check shows its own message and returns before any output is written. Work
 * may leave a chart in chart_, which SaveChart later draws from, and the wording of the last
 * result goes to note_.
 */
#include "Skelby.h"

#include <filesystem>

#include "MatrixHeatmap.h"
#include "MismatchPlot.h"
#include "MismatchReport.h"
#include "ktSeq/SafeNames.h"
#include "ktSeq/ktSeq.h"
#include "ktio/FormatByName.h"
#include "ktio/InputFile.h"
#include "ktio/OutputFile.h"
#include "ktio/numtext.h"
#include "ktui/FileTypes.h"

namespace skelby {

namespace {

// The largest value the step and length fields hold.
constexpr std::int64_t kLargestField = 0xFFFFFFFF;

// The pieces of a window-length text with a comma: blanks removed, runs of commas merged.
AString WindowLengthPieces(const std::string& text) {
  // Blanks go first, so that commas parted only by blanks become neighbours and merge: "10, ,20"
  // turns into "10,,20" and then "10,20".
  AString pieces;
  SplitByChar(CollapseRuns(FilterChars(true, text, " "), ','), ',', pieces);
  return pieces;
}

// Ends the progress display however the work ends.
class TProgressScope {
 public:
  explicit TProgressScope(TProgress* progress) : progress_(progress) {}
  ~TProgressScope() {
    if (progress_ != nullptr) progress_->Finish();
  }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;

 private:
  TProgress* progress_;
};

}  // namespace

// A piece that gives no number becomes 0 instead of being dropped, so the result has one entry per
// piece and no message is shown. ReadWindowLengths is the strict counterpart that Work uses.
ADWord ParseWindowLengths(const std::string& text) {
  ADWord lengths;
  for (const std::string& piece : WindowLengthPieces(text)) lengths.push_back(TextToUInt32Low(piece).value_or(0));
  return lengths;
}

void TSkelby::LoadFas() {
  TFileQuestion question;
  question.proposedName = inputFile_;
  question.filter = kAlignmentFileFilter;
  // When the question is cancelled, both the note and the input name stay as they were.
  if (const auto name = AskExistingFile(host_, question)) note_.File = inputFile_ = *name;
}

void TSkelby::OutputFileClick() {
  TFileQuestion question;
  question.proposedName = outputFile_;
  if (const auto name = host_.AskSaveFile(OfTypes(question, {kTextFiles}))) outputFile_ = *name;
}

// An empty result means the user has already been told why, so callers just return.
std::optional<std::int64_t> TSkelby::ReadPositive(const std::string& text, const std::string& field) {
  const auto value = TextToInt64(text);
  if (!value) {
    host_.ShowError(field + " is not an acceptable value");
    return std::nullopt;
  }
  if (*value < 1) {
    host_.ShowError(field + " must be at least 1");
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint32_t> TSkelby::ReadStep(const std::string& text) {
  const auto step = ReadPositive(text, "Window Step Size");
  if (!step) return std::nullopt;
  // Checked while the value is still 64 bits wide: 4294967296 would become a step of 0 in the cast
  // below.
  if (*step > kLargestField) {
    host_.ShowError("Window Step Size " + std::to_string(*step) + " exceeds the largest step " +
                    std::to_string(kLargestField));
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(*step);
}

std::optional<std::vector<std::int64_t>> TSkelby::ReadWindowLengths(const std::string& text) {
  if (CharCount(',', text) == 0) {
    const auto length = ReadPositive(text, "Window Length");
    if (!length) return std::nullopt;
    return std::vector{*length};
  }
  std::vector<std::int64_t> lengths;
  for (const std::string& piece : WindowLengthPieces(text)) {
    const auto length = TextToInt64(piece);
    // Zero is refused here together with unreadable text, while a negative length is kept for the
    // second loop, which names it. So "5,-3" reports -3, but "5,-3,x" gets this general message,
    // because x ends the first loop.
    if (!length || *length == 0) {
      host_.ShowError("Window Length contains unacceptable value(s)");
      return std::nullopt;
    }
    lengths.push_back(*length);
  }
  for (std::int64_t length : lengths) {
    if (length < 0) {
      host_.ShowError("Window Length " + std::to_string(length) + " must be at least 1");
      return std::nullopt;
    }
  }
  return lengths;
}

bool TSkelby::ReadAlignment(TSeqSet& set) {
  set.LoadFasta(inputFile_, inFormat_);
  if (set.Count < 2) {
    host_.ShowError("Need at least 2 seqs for this operation!");
    return false;
  }
  // Comparing each sequence with the first is enough to prove all lengths equal, and the count
  // check above guarantees that the first exists.
  for (std::uint32_t i = 1; i < set.Count; ++i) {
    if (set.Seqs[i].Seq.size() != set.Seqs[0].Seq.size()) {
      host_.ShowError("FAS Entries are not of identical length!");
      return false;
    }
  }
  return true;
}

void TSkelby::Work(const std::string& stepText, const std::string& lengthsText, TSeqType type,
                   const TWorkExtras& extras) {
  if (!CheckInput(host_, inputFile_)) return;
  const auto step = ReadStep(stepText);
  if (!step) return;
  const auto typedLengths = ReadWindowLengths(lengthsText);
  if (!typedLengths) return;
  TSeqSet set;
  if (!ReadAlignment(set)) return;
  const std::size_t seqLength = set.Seqs[0].Seq.size();
  ADWord lengths;
  for (std::int64_t length : *typedLengths) {
    // This limit is known only once the alignment is loaded. The lengths are at least 1 by now, so
    // the cast to unsigned cannot turn a negative one into a huge number.
    if (static_cast<std::uint64_t>(length) > seqLength) {
      host_.ShowError("Window Length " + std::to_string(length) + " exceeds the sequence length " +
                      std::to_string(seqLength));
      return;
    }
    lengths.push_back(static_cast<std::uint32_t>(length));
  }

  TReportOptions options;
  options.Threads = extras.Threads;
  options.Shard = extras.Shard;
  std::shared_ptr<TMismatchPlot> plot;
  // Observe stays unset when no chart is wanted, since setting it changes how the report shares
  // its work among threads. A chart that is kept holds both measures whatever PlotMeasure says, so
  // that a later view can choose.
  if (!extras.PlotFile.empty() || extras.KeepChart) {
    const TPlotMeasure measure = extras.KeepChart ? TPlotMeasure::Both : extras.PlotMeasure;
    plot = std::make_shared<TMismatchPlot>(set, *step, TPlotChoice{inputFile_, measure, extras.PlotPairs});
    // The plot is captured by reference, so it may be moved into chart_ only after the report is
    // built.
    options.Observe = [&plot](const TWindowPlan& plan, const TScanTile& tile) { plot->Observe(plan, tile); };
  }
  host_.RunWork([&] {
    const TProgressScope progressScope(extras.Progress);
    // Fetched once on the thread that runs the work and then captured, because Progress may be
    // called from any of the report's threads.
    TWorkState* work = CurrentWork();
    options.Progress = [&extras, work](double done) {
      if (extras.Progress != nullptr) extras.Progress->Update(done);
      if (work != nullptr) work->SetProgress(done);
    };
    WriteFileStreamed(outputFile_, false,
                      [&](const TChunkSink& sink) { BuildMismatchReport(set, *step, lengths, type, options, sink); });
  });
  if (!extras.PlotFile.empty()) WriteWholeFile(extras.PlotFile, plot->Svg(), false);
  if (extras.KeepChart) chart_ = std::move(plot);
  std::uint64_t windows = 0;
  for (std::uint32_t length : lengths)
    windows += PlanWindows(static_cast<std::uint32_t>(seqLength), *step, length).Count;
  note_.Line = WroteLine(outputFile_, Counted(windows, "window") + ", " + Counted(PairCount(set.Count), "pair"));
}

void TSkelby::Matrix(TSeqType type, const TMatrixRequest& request, TProgress* progress) {
  if (!CheckInput(host_, inputFile_)) return;
  TSeqSet set;
  if (!ReadAlignment(set)) return;
  if (request.CompleteDeletion) {
    set = WithoutGapColumns(set);
    // Whole columns are removed, so the sequences stay equally long and the first one speaks for
    // all.
    if (set.Seqs[0].Seq.empty()) {
      host_.ShowError("Every column holds a gap: complete deletion leaves nothing to compare");
      return;
    }
  }
  // These are views, so they are taken after complete deletion has replaced the set.
  const std::vector<std::string_view> read = NamesOf(set);
  const std::vector<std::string> names(read.begin(), read.end());
  const bool phylip = request.Options.Format != TMatrixFormat::Long;
  // Long format keeps the names unchanged; a names map saved for it pairs each name with itself.
  const std::vector<std::string> safeNames = phylip ? SafeNames(read, kPhylipStrictNameLength) : names;

  TMatrixOptions options = request.Options;
  std::vector<float> kept;
  if (!request.HeatmapFile.empty()) options.Kept = &kept;
  {
    // The block ends the progress display first and the busy state second, before the names map
    // and heat map are written.
    const TBusy busy(host_);
    const TProgressScope progressScope(progress);
    if (progress != nullptr) options.Progress = [progress](double done) { progress->Update(done); };
    auto build = [&](const TChunkSink& sink) { BuildMismatchMatrix(set, type, safeNames, options, sink); };
    if (request.MatrixFile.empty()) {
      // Without a matrix file the text is discarded, but the computation still runs, as it fills
      // `kept` for the heat map.
      build([](std::string_view) {});
    } else {
      WriteFileStreamed(request.MatrixFile, false, build);
    }
  }
  if (!request.NamesMapFile.empty()) SaveNamesMap(request.NamesMapFile, read, safeNames);
  if (!request.HeatmapFile.empty()) {
    // Without clustering the order is that of the input: 0, 1, 2 for three sequences.
    const std::vector<std::uint32_t> order = request.ClusterOrder ? SingleLinkageOrder(set.Count, kept) : [&] {
      std::vector<std::uint32_t> input(set.Count);
      for (std::uint32_t i = 0; i < set.Count; ++i) input[i] = i;
      return input;
    }();
    const std::string measure = options.Measure == TMeasure::WithGaps ? "Mismatch with gaps" : "Mismatch without gaps";
    const std::string deletion = request.CompleteDeletion ? ", complete deletion" : "";
    const std::string ordering = request.ClusterOrder ? ", single-linkage order" : "";
    WriteWholeFile(request.HeatmapFile,
                   HeatmapSvg(names, kept, order, measure + deletion + ordering + ": " + InputName(inputFile_)), false);
  }
}

void TSkelby::About() { host_.ShowMessage(kAbout); }

// Needs a chart left in chart_ by an earlier Work with KeepChart. The proposed name is the
// report's with its extension replaced.
void TSkelby::SaveChart(const TPlotView& view, const TPngRenderer& png) {
  TFileQuestion question;
  question.proposedName = std::filesystem::path(outputFile_).replace_extension(kSvgFiles.Extension).string();
  question.askOverwrite = true;
  const auto name = host_.AskSaveFile(OfTypes(question, {kSvgFiles, kPngFiles}));
  if (!name) return;
  const std::string svg = chart_->Svg(view);
  // The extension of the chosen name decides the format, in either case of letters: "plot.PNG" is
  // rendered by `png`, and any other ending, or none, gets the SVG text.
  const bool asPng = LowerCaseExtension(*name) == ".png";
  WriteWholeFile(*name, asPng ? png(svg) : svg, false);
  note_.Line = WroteLine(*name, Counted(chart_->ChartCount(), "chart"));
}

}  // namespace skelby
