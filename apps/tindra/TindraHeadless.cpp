/*
 * Runs a resampling from the command line through the same TTindra handlers the window calls.
 * Options are parsed and checked first, and a failure there returns its own exit code. The file
 * names are then queued on a host that answers the handlers' questions in place of dialogs, and
 * the exit status is read from that host at the end.
 */
#include "TindraHeadless.h"

#include <limits>
#include <map>

#include "Tindra.h"
#include "ktcli/Headless.h"
#include "ktcli/InFormatOption.h"
#include "ktcli/NameOptions.h"
#include "ktio/FileNames.h"

namespace tindra {

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "tindra");
  const std::map<std::string, TFormat> formats{{"fasta", TFormat::Fasta}, {"phylip", TFormat::Phylip}};
  // Left unset, this makes Resample draw as many columns as the alignment has; a given text is
  // parsed and refused there, not here.
  std::optional<std::string> length;
  std::uint32_t replicates = 1;
  std::uint32_t seed = 0;
  std::string out = "-";
  std::optional<TFormat> format;
  TOutput output;
  TShard shard;
  std::string input;
  app.add_option("-l,--length", length,
                 "Length of the resampled sequences, as typed in the window (default: the alignment's length, a "
                 "standard bootstrap)");
  app.add_option("-n,--replicates", replicates, "How many resamplings to write, one after the other")
      ->capture_default_str()
      ->check(ktcli::WholeNumber(1, std::numeric_limits<std::uint32_t>::max()));
  app.add_option("--seed", seed, "The generator's starting state, 0 to 4294967295")
      ->capture_default_str()
      ->check(ktcli::WholeNumber(0, std::numeric_limits<std::uint32_t>::max()));
  app.add_option("-f,--format", format,
                 "Output format: fasta, or phylip with the replicates as data sets back to back (default: phylip "
                 "for OUT ending in .phy or .phylip, else fasta)")
      ->transform(CLI::CheckedTransformer(formats));
  ktcli::AddNameOptions(app, output.names);
  app.add_option("-o,--output", out, "Output file, - for standard output")
      ->capture_default_str()
      ->check(ktcli::NotEmpty());
  ktcli::AddShardOption(app, shard,
                        "Write only the replicates of the K-th of N near-equal shares of 1 .. REPLICATES, drawn as "
                        "in the whole run; the N outputs joined in order are the whole run");
  TAlignFormat inFormat = TAlignFormat::Auto;
  ktcli::AddInFormatOption(app, inFormat);
  app.add_option("input", input,
                 "Alignment (FASTA, Clustal, Stockholm, PHYLIP, NEXUS): plain or gzip-compressed, - for standard input")
      ->required();
  ktcli::SetExample(app, "tindra -l 117 -n 3 -o replicates.fas primates.fas");
  if (const auto code = ktcli::Parse(app, argc, argv, "tindra", kVersion)) return *code;

  // An explicit format wins over the name, so -f fasta -o x.phy writes FASTA. The name options are
  // checked against the result, so it must be settled first.
  output.format = format.value_or(TTindra::FormatOfName(out));
  if (const auto code = ktcli::CheckNameOptions(app, "tindra", output.names, output.format == TFormat::Phylip, out)) {
    return *code;
  }

  TQueuedUiHost host("tindra");
  if (!ktcli::CheckFiles(host, {input}, ktcli::OutputsWithMap(out, output.names))) return ktcli::kExitMessage;
  TTindra tindra(host);
  // Resample draws from this state on, so it must be set before the call. Replicates share one
  // stream: with -l 100 the third starts 200 draws after the seed.
  tindra.Random().RandomState = seed;
  RunGuarded(host, [&] {
    // Each name is queued just before the handler that asks for it: the input for ChooseInputFile,
    // then the output for Resample's save question.
    host.QueueFile(input);
    tindra.ChooseInputFile();
    if (!tindra.InputChosen()) return;
    host.QueueFile(out);
    tindra.Resample(length, replicates, shard, output, inFormat);
  });
  return ktcli::ExitStatus(host);
}

}  // namespace tindra
