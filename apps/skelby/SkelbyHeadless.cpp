/*
 * Runs the tool from the command line. The options are parsed into two plain structs, one for the
 * report and what both kinds of run share, one for the matrix, and the run then writes either a
 * report or a matrix, never both. Each kind of run first refuses options that contradict each
 * other, as a usage error, before the input is read. It then checks the files, drives TSkelby
 * through a host that answers file dialogs from a queue, and takes its exit code from that host.
 */
#include "SkelbyHeadless.h"

#include <unistd.h>

#include <climits>
#include <variant>

#include "ProgressBar.h"
#include "Skelby.h"
#include "ktcli/Headless.h"
#include "ktcli/InFormatOption.h"
#include "ktio/FileNames.h"
#include "ktio/FormatByName.h"

namespace skelby {

namespace {

// The options of the matrix of whole-alignment values, as typed.
struct TMatrixArgs {
  // An empty Format means none was typed, so the ending of File decides. The other preset words
  // are the defaults the help texts name; a preset looks the same as a typed value, so whether
  // --order was typed has to be asked of app.count.
  std::string File, Format, Measure = "nogaps", Gaps = "pairwise", Heatmap, Order = "input", NamesMap;
};

// Each option writes into a field of `args`, so `args` has to outlive the parsing. The IsMember
// checks admit only the words listed, which lets MatrixRequest test for all but one of them and
// take the remaining one as the last case.
void AddMatrixOptions(CLI::App& app, TMatrixArgs& args) {
  app.add_option("--matrix", args.File,
                 "Write, instead of the report, the mismatch of every pair over the whole alignment (the values "
                 "of -w LENGTH -s LENGTH) into this file, - for standard output")
      ->check(ktcli::NotEmpty());
  app.add_option("--matrix-format", args.Format,
                 "phylip (square PHYLIP distance matrix), lower (its lower triangle) or long (one line per pair: "
                 "name1, name2, with_gaps, without_gaps, sites; a header line); default from the --matrix name: "
                 ".phy and .dist phylip, .tsv long")
      ->check(CLI::IsMember({"phylip", "lower", "long"}));
  app.add_option("--measure", args.Measure,
                 "The value of the PHYLIP matrices and the heatmap: nogaps (positions where either holds a gap left "
                 "out; the p-distance) or gaps (every position counted) (default nogaps)")
      ->check(CLI::IsMember({"gaps", "nogaps"}));
  app.add_option("--gaps", args.Gaps,
                 "pairwise (a pair leaves out the positions where either holds a gap) or complete (columns with a "
                 "gap in any sequence are left out for every pair) (default pairwise)")
      ->check(CLI::IsMember({"pairwise", "complete"}));
  app.add_option("--heatmap", args.Heatmap,
                 "Draw the matrix as an SVG heatmap into this file, with or without --matrix")
      ->check(ktcli::NotEmpty());
  app.add_option("--order", args.Order,
                 "Rows and columns of the heatmap: input (as in the file) or cluster (single-linkage order) "
                 "(default input)")
      ->check(CLI::IsMember({"input", "cluster"}));
  app.add_option("--names-map", args.NamesMap,
                 "Write the names as read and as the PHYLIP matrix has them (plain words of up to 10 characters, "
                 "made unique), one TAB-separated pair a line, into this file")
      ->check(ktcli::NotEmpty());
}

// The request of a run with --matrix or --heatmap, or the usage error that refuses it.
std::variant<TMatrixRequest, std::string> MatrixRequest(const CLI::App& app, const TMatrixArgs& args,
                                                        const TShard& shard) {
  // Asked by count, not by value: Step holds "1" and Out "-" even when nothing was typed.
  // --plot-measure and --plot-pairs need no entry, as the parser accepts them only along with
  // --plot.
  for (const char* reportOnly : {"--step", "--window", "--output", "--plot"}) {
    if (app.count(reportOnly) > 0)
      return std::string(reportOnly) + ": not with --matrix or --heatmap: they take the whole alignment";
  }
  TMatrixRequest request;
  request.MatrixFile = args.File;
  request.HeatmapFile = args.Heatmap;
  request.NamesMapFile = args.NamesMap;
  request.ClusterOrder = args.Order == "cluster";
  TMatrixOptions& options = request.Options;
  // A typed format wins over the file name: --matrix-format lower with m.tsv gives the lower
  // triangle. With --heatmap alone neither branch runs and Format keeps its default.
  if (!args.Format.empty()) {
    options.Format = args.Format == "long"    ? TMatrixFormat::Long
                     : args.Format == "lower" ? TMatrixFormat::Lower
                                              : TMatrixFormat::Square;
  } else if (!args.File.empty()) {
    // m.dist gives the square matrix and m.tsv the long list; a name with another ending, such as
    // m.txt, is refused instead of falling back to a default.
    const auto format = FormatByName<TMatrixFormat>(
        args.File, {{".phy", TMatrixFormat::Square}, {".dist", TMatrixFormat::Square}, {".tsv", TMatrixFormat::Long}});
    if (!format)
      return "cannot tell the matrix format from the name " + args.File +
             ": give --matrix-format phylip, lower or long";
    options.Format = *format;
  }
  options.Measure = args.Measure == "gaps" ? TMeasure::WithGaps : TMeasure::WithoutGaps;
  request.CompleteDeletion = args.Gaps == "complete";
  options.Shard = shard;
  if (app.count("--order") > 0 && args.Heatmap.empty()) return "--order: only with --heatmap";
  // An empty File is tested too, because with --heatmap alone Format is only a default and no
  // matrix is written whose names could be mapped.
  if (!args.NamesMap.empty() && (args.File.empty() || options.Format == TMatrixFormat::Long))
    return "--names-map: only with a PHYLIP matrix (--matrix-format phylip or lower)";
  // A run with --heatmap alone ends at the first refusal below, so the test of Format only meets a
  // format that was typed or taken from the file name.
  if (app.count("--shard") > 0) {
    if (!args.Heatmap.empty()) return "--shard: not with --heatmap: the heatmap needs the whole matrix";
    if (options.Format == TMatrixFormat::Square)
      return "--shard: not with the square matrix, whose every row needs every pair: give --matrix-format lower or "
             "long";
  }
  // The outputs are compared two by two, skipping those not asked for, so that one cannot
  // overwrite another within the same run.
  const std::vector<std::string> files = {args.File, args.Heatmap, args.NamesMap};
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (!files[i].empty() && !files[j].empty() && SameOutput(files[i], files[j]))
        return "the file " + files[j] + " is named for two outputs";
    }
  }
  return request;
}

// The options of the report, and those every run has, as typed.
struct TReportArgs {
  // Step and Lengths stay as typed because TSkelby::Work takes them as texts. Out starts as
  // standard output, whereas TSkelby starts from output.txt, so RunReport hands Out over even when
  // -o was not typed.
  std::string Step = kDefaultStep;
  std::string Lengths = kDefaultWindowLengths;
  std::string Type = "dna";
  unsigned Threads = 0;
  std::string Out = "-";
  std::string Plot;
  std::string PlotMeasure = "gaps";
  std::string PlotPairs;
  TShard Shard;
  TAlignFormat InFormat = TAlignFormat::Auto;
  std::string In;

  // The parser admits only dna and protein, so whatever is not protein is dna.
  TSeqType SeqType() const { return Type == "protein" ? TSeqType::Protein : TSeqType::Nucleotide; }
};

// Type, threads, shard, input format and input file are added here although matrix runs use them
// too, which is why RunMatrix takes both structs.
void AddReportOptions(CLI::App& app, TReportArgs& args) {
  app.add_option("-s,--step", args.Step, "Slide window by x nt per round")->capture_default_str();
  app.add_option("-w,--window", args.Lengths, "Length of sliding window in nt: one length or a comma list")
      ->capture_default_str();
  app.add_option("-t,--type", args.Type, "dna (DNA, degenerate codes) or protein (default dna)")
      ->check(CLI::IsMember({"dna", "protein"}));
  app.add_option("-j,--threads", args.Threads,
                 "Worker threads (default and 0: one per core; more than the cores are not started, nor more than "
                 "there is work for)")
      ->check(ktcli::WholeNumber(0, UINT_MAX));
  app.add_option("-o,--output", args.Out, "Report file, - for standard output (default -)")->check(ktcli::NotEmpty());
  // Kept so that the next two options can name it in needs(): the parser itself then refuses them
  // without --plot, and RunReport has no test for that.
  CLI::Option* plotOption = app.add_option(
      "--plot", args.Plot, "Also draw the mismatch as an SVG chart into this file, one chart per window length");
  app.add_option("--plot-measure", args.PlotMeasure,
                 "The measure the chart draws: gaps (S+Gaps), nogaps (S-Gaps) or both (default gaps)")
      ->check(CLI::IsMember({"gaps", "nogaps", "both"}))
      ->needs(plotOption);
  app.add_option("--plot-pairs", args.PlotPairs,
                 "The pairs the chart draws, as A:B,C:D: each side a name or a pattern (*, ?, [...]; \\ makes the "
                 "next character plain), in either order; A alone is A:*. Default: every pair. The averages are "
                 "always drawn")
      ->needs(plotOption);
  ktcli::AddShardOption(app, args.Shard,
                        "Write only the K-th of N near-equal pieces of the report, cut between rows, or of the "
                        "pairs of the long or lower matrix; the N pieces joined in order are the whole output "
                        "(not with --plot or --heatmap)");
  ktcli::AddInFormatOption(app, args.InFormat);
  app.add_option("input", args.In,
                 "Alignment (FASTA, Clustal, Stockholm, PHYLIP, NEXUS): plain or gzip-compressed, - for standard input")
      ->required();
}

// A run with --matrix or --heatmap.
int RunMatrix(const CLI::App& app, const TReportArgs& args, const TMatrixArgs& matrixArgs) {
  // Holds either the finished request or the reason for refusing it. `matrix` below refers into
  // it, so it has to live until the run is over.
  auto request = MatrixRequest(app, matrixArgs, args.Shard);
  if (const auto* reason = std::get_if<std::string>(&request)) return ktcli::UsageError(app, "skelby", *reason);
  TMatrixRequest& matrix = std::get<TMatrixRequest>(request);
  matrix.Options.Threads = args.Threads;
  TQueuedUiHost host("skelby");
  // Comes before TSkelby is made, so a refusal ends the run before any work is done. Names of
  // outputs not asked for are passed as empty strings.
  if (!ktcli::CheckFiles(host, {args.In}, {matrix.MatrixFile, matrix.HeatmapFile, matrix.NamesMapFile}))
    return ktcli::kExitMessage;
  TSkelby skelby(host);
  skelby.SetInFormat(args.InFormat);
  TProgressBar bar("skelby", STDERR_FILENO);
  RunGuarded(host, [&] {
    // Queued before LoadFas, whose dialog it answers. No output name is queued, since Matrix gets
    // its file names in the request.
    host.QueueFile(args.In);
    skelby.LoadFas();
    skelby.Matrix(args.SeqType(), matrix, &bar);
  });
  return ktcli::ExitStatus(host);
}

// A run that writes the report: the window's buttons, pressed in its order, the dialogs answered
// from the command line.
int RunReport(const CLI::App& app, const TReportArgs& args) {
  // This run is reached with --matrix and --heatmap both empty, so an option such as --measure
  // gaps typed alone would otherwise be dropped without a word.
  for (const char* matrixOnly : {"--matrix-format", "--measure", "--gaps", "--order", "--names-map"}) {
    if (app.count(matrixOnly) > 0)
      return ktcli::UsageError(app, "skelby", std::string(matrixOnly) + ": only with --matrix or --heatmap");
  }
  if (!args.Plot.empty() && app.count("--shard") > 0) {
    return ktcli::UsageError(app, "skelby", "--plot: not with --shard: the chart needs the whole report");
  }
  // The chart would silently replace the report.
  if (!args.Plot.empty() && SameOutput(args.Out, args.Plot)) {
    return ktcli::UsageError(app, "skelby", "Plot file " + args.Plot + " is also the output file");
  }
  TQueuedUiHost host("skelby");
  if (!ktcli::CheckFiles(host, {args.In}, {args.Out, args.Plot})) return ktcli::kExitMessage;
  TSkelby skelby(host);
  skelby.SetInFormat(args.InFormat);
  TProgressBar bar("skelby", STDERR_FILENO);
  TWorkExtras extras;
  extras.Threads = args.Threads;
  extras.PlotFile = args.Plot;
  extras.PlotMeasure = args.PlotMeasure == "both"     ? TPlotMeasure::Both
                       : args.PlotMeasure == "nogaps" ? TPlotMeasure::NoGaps
                                                      : TPlotMeasure::Gaps;
  extras.PlotPairs = args.PlotPairs;
  extras.Shard = args.Shard;
  // Only a pointer is handed over, so `bar` has to outlive the call of Work.
  extras.Progress = &bar;
  RunGuarded(host, [&] {
    // Each name is queued just before the handler whose dialog it answers; in another order the
    // input could be taken for the output. Work comes last because it uses the files both handlers
    // chose.
    host.QueueFile(args.In);
    skelby.LoadFas();
    host.QueueFile(args.Out);
    skelby.OutputFileClick();
    skelby.Work(args.Step, args.Lengths, args.SeqType(), extras);
  });
  return ktcli::ExitStatus(host);
}

}  // namespace

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "skelby");
  TReportArgs args;
  AddReportOptions(app, args);
  TMatrixArgs matrixArgs;
  AddMatrixOptions(app, matrixArgs);
  ktcli::SetExample(app, "skelby -s 10 -w 50,100 -o alignment.txt alignment.fas");
  // A code comes back when the run is to end here. Otherwise both structs are filled and each
  // value has passed its own check, while contradictions between options are left to the two runs.
  if (const auto code = ktcli::Parse(app, argc, argv, "skelby", kVersion)) return *code;
  // Either file is enough: --heatmap alone draws the picture and writes no matrix.
  if (!matrixArgs.File.empty() || !matrixArgs.Heatmap.empty()) return RunMatrix(app, args, matrixArgs);
  return RunReport(app, args);
}

}  // namespace skelby
