#include "SkelbyHeadless.h"

#include <unistd.h>

#include <climits>

#include "ProgressBar.h"
#include "Skelby.h"
#include "ktcli/Headless.h"
#include "ktio/FileNames.h"

namespace skelby {

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "skelby");
  std::string step = kDefaultStep;
  std::string lengths = kDefaultWindowLengths;
  std::string type = "dna";
  unsigned threads = 0;
  std::string out = "-";
  std::string plot;
  std::string plotMeasure = "gaps";
  std::string plotPairs;
  TShard shard;
  std::string in;
  app.add_option("-s,--step", step, "Slide window by x nt per round")->capture_default_str();
  app.add_option("-w,--window", lengths, "Length of sliding window in nt: one length or a comma list")
      ->capture_default_str();
  app.add_option("-t,--type", type, "dna (DNA, degenerate codes) or protein (default dna)")
      ->check(CLI::IsMember({"dna", "protein"}));
  app.add_option("-j,--threads", threads,
                 "Worker threads (default and 0: one per core; more than the cores are not started, nor more than "
                 "there is work for)")
      ->check(ktcli::WholeNumber(0, UINT_MAX));
  app.add_option("-o,--output", out, "Report file, - for standard output (default -)")->check(ktcli::NotEmpty());
  CLI::Option* plotOption = app.add_option(
      "--plot", plot, "Also draw the mismatch as an SVG chart into this file, one chart per window length");
  app.add_option("--plot-measure", plotMeasure,
                 "The measure the chart draws: gaps (S+Gaps), nogaps (S-Gaps) or both (default gaps)")
      ->check(CLI::IsMember({"gaps", "nogaps", "both"}))
      ->needs(plotOption);
  app.add_option("--plot-pairs", plotPairs,
                 "The pairs the chart draws, as A:B,C:D: each side a name or a pattern (*, ?, [...]; \\ makes the "
                 "next character plain), in either order; A alone is A:*. Default: every pair. The averages are "
                 "always drawn")
      ->needs(plotOption);
  CLI::Option* shardOption =
      ktcli::AddShardOption(app, shard,
                            "Write only the K-th of N near-equal pieces of the report, cut between rows; the N "
                            "pieces joined in order are the whole report (not with --plot)");
  app.add_option("input", in, "FASTA alignment: plain or gzip-compressed, - for standard input")->required();
  ktcli::SetExample(app, "skelby -s 10 -w 50,100 -o alignment.txt alignment.fas");
  if (const auto code = ktcli::Parse(app, argc, argv, "skelby", kVersion)) return *code;
  if (!plot.empty() && shardOption->count() > 0) {
    return ktcli::UsageError(app, "skelby", "--plot: not with --shard: the chart needs the whole report");
  }
  // The chart would silently replace the report.
  if (!plot.empty() && SameOutput(out, plot)) {
    return ktcli::UsageError(app, "skelby", "Plot file " + plot + " is also the output file");
  }

  TQueuedUiHost host("skelby");
  if (!ktcli::CheckFiles(host, {in}, {out, plot})) return ktcli::kExitMessage;
  TSkelby skelby(host, ProgramDir());
  TProgressBar bar("skelby", STDERR_FILENO);
  TWorkExtras extras;
  extras.Threads = threads;
  extras.PlotFile = plot;
  extras.PlotMeasure = plotMeasure == "both"     ? TPlotMeasure::Both
                       : plotMeasure == "nogaps" ? TPlotMeasure::NoGaps
                                                 : TPlotMeasure::Gaps;
  extras.PlotPairs = plotPairs;
  extras.Shard = shard;
  extras.Progress = &bar;
  // The window's buttons, pressed in its order, the dialogs answered from the command line.
  RunGuarded(host, [&] {
    host.QueueFile(in);
    skelby.LoadFas();
    host.QueueFile(out);
    skelby.OutputFileClick();
    skelby.Work(step, lengths, type == "protein" ? TSeqType::Protein : TSeqType::Nucleotide, extras);
  });
  return ktcli::ExitStatus(host);
}

}  // namespace skelby
