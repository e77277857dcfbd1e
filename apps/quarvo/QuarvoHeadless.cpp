#include "QuarvoHeadless.h"

#include <map>

#include "Quarvo.h"
#include "ktcli/Headless.h"
#include "ktcli/InFormatOption.h"
#include "ktcli/NameOptions.h"

namespace quarvo {

int RunHeadless(int argc, char** argv) {
  CLI::App app(kDescription, "quarvo");
  const std::map<std::string, TFormat> formats{{"nexus", TFormat::Nexus},
                                               {"fasta", TFormat::Fasta},
                                               {"phylip", TFormat::Phylip},
                                               {"clustal", TFormat::Clustal},
                                               {"stockholm", TFormat::Stockholm}};
  const std::map<std::string, TTypeChoice> types{{"auto", TTypeChoice::Auto},
                                                 {"dna", TTypeChoice::Dna},
                                                 {"rna", TTypeChoice::Rna},
                                                 {"protein", TTypeChoice::Protein}};
  std::optional<TFormat> format;
  TWriteOptions options;
  options.type = TTypeChoice::Auto;
  options.refuseEqualNames = true;
  std::string out;
  std::vector<std::string> inputs;
  app.add_option("-f,--format", format,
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
  TAlignFormat inFormat = TAlignFormat::Auto;
  ktcli::AddInFormatOption(app, inFormat);
  app.add_option("-o,--output", out, "Output file, - for standard output")->required()->check(ktcli::NotEmpty());
  app.add_option("inputs", inputs,
                 "Alignment files (FASTA, Clustal, Stockholm, PHYLIP, NEXUS), loaded in this order: plain or "
                 "gzip-compressed, - for standard input (once)")
      ->required();
  ktcli::SetExample(app, "quarvo -o apes_and_monkeys.nex great_apes.fas monkeys.fas");
  if (const auto code = ktcli::Parse(app, argc, argv, "quarvo", kVersion)) return *code;
  if (const auto code = ktcli::ReadStandardInputOnce(app, "quarvo", inputs)) return *code;

  if (!format) format = TQuarvo::FormatOfName(out);
  if (!format) {
    return ktcli::UsageError(
        app, "quarvo",
        "cannot tell the format from the name " + out + ": give -f nexus, fasta, phylip, clustal or stockholm");
  }
  options.format = *format;
  if (options.quoteNames && options.format != TFormat::Nexus) {
    return ktcli::UsageError(app, "quarvo", "-q (--quote-names) applies to NEXUS output only");
  }
  if (const auto code = ktcli::CheckNameOptions(app, "quarvo", options.names, options.format == TFormat::Phylip, out)) {
    return *code;
  }

  TQueuedUiHost host("quarvo");
  if (!ktcli::CheckFiles(host, inputs, ktcli::OutputsWithMap(out, options.names))) return ktcli::kExitMessage;
  TQuarvo quarvo(host);
  RunGuarded(host, [&] {
    for (const auto& in : inputs) {
      host.QueueFile(in);
      quarvo.LoadSeq(inFormat);
    }
    host.QueueFile(out);
    quarvo.Write(options);
  });
  return ktcli::ExitStatus(host);
}

}  // namespace quarvo
