/*
 * Runs the tool from the command line by standing in for its dialogs. The options are bound to one
 * TArgs, parsed and checked for usage errors, and the files are checked before any work starts.
 * Then the handlers the window uses are called, one LoadSeq for each input and one Write, while a
 * queued host answers their file questions. The exit status is read from that host at the end.
 */
#include "QuarvoHeadless.h"

#include <map>

#include "Quarvo.h"
#include "ktcli/Headless.h"
#include "ktcli/InFormatOption.h"
#include "ktcli/NameOptions.h"

namespace quarvo {

namespace {

// What the command line holds.
struct TArgs {
  // Kept apart from options.format, whose default is NEXUS: only an empty optional shows that -f
  // was not given and that the name of OUT has to decide.
  std::optional<TFormat> format;
  TWriteOptions options;
  TAlignFormat inFormat = TAlignFormat::Auto;
  std::string out;
  std::vector<std::string> inputs;
};

// The parser stores references into args, so args must outlive the parsing.
void AddOptions(CLI::App& app, TArgs& args) {
  const std::map<std::string, TFormat> formats{{"nexus", TFormat::Nexus},
                                               {"fasta", TFormat::Fasta},
                                               {"phylip", TFormat::Phylip},
                                               {"clustal", TFormat::Clustal},
                                               {"stockholm", TFormat::Stockholm}};
  const std::map<std::string, TTypeChoice> types{{"auto", TTypeChoice::Auto},
                                                 {"dna", TTypeChoice::Dna},
                                                 {"rna", TTypeChoice::Rna},
                                                 {"protein", TTypeChoice::Protein}};
  TWriteOptions& options = args.options;
  // These two replace defaults meant for the window, and must be set before parsing so that a -t
  // on the command line still wins. Without them a run without -t would declare DNA whatever the
  // residues hold.
  options.type = TTypeChoice::Auto;
  options.refuseEqualNames = true;
  app.add_option("-f,--format", args.format,
                 "Output format: nexus, fasta, phylip, clustal or stockholm (default: from OUT's extension)")
      ->transform(CLI::CheckedTransformer(formats));
  app.add_option("-t,--type", options.type,
                 "Sequence type written into NEXUS: auto (default: protein when a residue is no nucleotide code, "
                 "RNA when U appears and T does not, else DNA), dna, rna or protein")
      ->transform(CLI::CheckedTransformer(types));
  app.add_flag("-g,--remove-gap-columns", options.removeGapColumns, "Remove the columns that hold only gaps");
  app.add_flag("-q,--quote-names", options.quoteNames,
               "NEXUS only: names with blanks or punctuation in single quotes, for NEXUS readers that need it");
  ktcli::AddNameOptions(app, options.names);
  ktcli::AddInFormatOption(app, args.inFormat);
  app.add_option("-o,--output", args.out, "Output file, - for standard output")->required()->check(ktcli::NotEmpty());
  app.add_option("inputs", args.inputs,
                 "Alignment files (FASTA, Clustal, Stockholm, PHYLIP, NEXUS), loaded in this order: plain or "
                 "gzip-compressed, - for standard input (once)")
      ->required();
  ktcli::SetExample(app, "quarvo -o apes_and_monkeys.nex great_apes.fas monkeys.fas");
}

// The usage errors found once the output's format is known; nothing when the run goes on.
std::optional<int> CheckFormat(const CLI::App& app, TArgs& args) {
  // A given -f wins over the extension. An OUT of - has no extension to go by, so standard output
  // needs -f.
  if (!args.format) args.format = TQuarvo::FormatOfName(args.out);
  if (!args.format) {
    return ktcli::UsageError(
        app, "quarvo",
        "cannot tell the format from the name " + args.out + ": give -f nexus, fasta, phylip, clustal or stockholm");
  }
  args.options.format = *args.format;
  // This has to wait until the format is settled, as it may come from the name: -q with out.fas is
  // refused just like -q with -f fasta.
  if (args.options.quoteNames && args.options.format != TFormat::Nexus) {
    return ktcli::UsageError(app, "quarvo", "-q (--quote-names) applies to NEXUS output only");
  }
  return ktcli::CheckNameOptions(app, "quarvo", args.options.names, args.options.format == TFormat::Phylip, args.out);
}

}  // namespace

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "quarvo");
  TArgs args;
  AddOptions(app, args);
  // Each of these steps hands back an exit code when the run should end there. Parse goes first
  // because the others read what it fills in.
  if (const auto code = ktcli::Parse(app, argc, argv, "quarvo", kVersion)) return *code;
  if (const auto code = ktcli::ReadStandardInputOnce(app, "quarvo", args.inputs)) return *code;
  if (const auto code = CheckFormat(app, args)) return *code;

  TQueuedUiHost host("quarvo");
  if (!ktcli::CheckFiles(host, args.inputs, ktcli::OutputsWithMap(args.out, args.options.names))) {
    return ktcli::kExitMessage;
  }
  TQuarvo quarvo(host);
  // "LoadSeq" once per file, then the writer, the dialogs answered from the command line; the
  // writer is known before the files are read.
  RunGuarded(host, [&] {
    // It must come before the loop, as it has no effect once records are loaded.
    quarvo.ExpectWrite(args.options);
    for (const auto& in : args.inputs) {
      // The queue must match the order of the questions: LoadSeq asks for one file, so one name is
      // queued before each call, and OUT only after the last input.
      host.QueueFile(in);
      quarvo.LoadSeq(args.inFormat);
    }
    host.QueueFile(args.out);
    quarvo.Write(args.options);
  });
  // Errors and messages from the handlers went to the host, as they return nothing themselves.
  return ktcli::ExitStatus(host);
}

}  // namespace quarvo
